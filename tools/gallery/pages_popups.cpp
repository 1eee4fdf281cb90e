// The pop-ups and form widgets: a settings form, an about panel, a folder with its info area,
// and each kind of pop-up over the screen it opens from. A page's pop-up opens once the page
// shows; when it closes the gallery goes on. The right soft key closes every pop-up here, also
// those whose own right key has no text.
#include "gallery.h"

#include "dialogs/zcolorcontrol.h"
#include "dialogs/zcombobox.h"
#include "dialogs/zmessagedlg.h"
#include "dialogs/znumpickerdlg.h"
#include "dialogs/zsinglecapturedlg.h"
#include "look/res_icon_reader.h"
#include "look/zglobal.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zappinfoarea.h"
#include "widgets/zcheckbox.h"
#include "widgets/zformcontainer.h"
#include "widgets/zimage.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/znummodule.h"
#include "widgets/zpressbutton.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zseparator.h"
#include "widgets/zslidermodule.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace
{

QPixmap themeIcon(const char *name)
{
    return RES_ICON_Reader().getIcon(QString::fromLatin1(name), true);
}

// The common frame of the settings and about pages: a title and a bar with a left text. The right
// key gets no text here because stepping on with it is the gallery's business.
ZKbMainWidget *screen(const QString &title, const QString &left)
{
    auto *window = new ZKbMainWidget(3, nullptr, "ZMainWidget", 1);
    window->setMainWidgetTitle(title);
    auto *keys = new ZSoftKey("CST_2", window, window);
    keys->setText(ZSoftKey::Left, left);
    window->setSoftKey(keys);
    return window;
}

ZKbMainWidget *settingsPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("Settings"), QStringLiteral("OK"));
    auto *form = new ZFormContainer(window, 0, 23);
    window->setContentWidget(form);
    const char *options[] = {"Show all processes", "Показывать окна без имени", "显示时间"};
    // Flips after each box, so the three come out on, off, on and the page shows both states.
    bool on = true;
    for (const char *text : options) {
        auto *box = new ZCheckBox(QString::fromUtf8(text), form);
        box->setChecked(on);
        on = !on;
        form->addChild(box);
    }
    form->addChild(new ZSeparator(nullptr, nullptr, 0, 65));
    // Made without a parent. chooseLanguage() later finds it by searching the window's children,
    // so addChild() has to bring it under the window, and it must stay the only combo box on the
    // page for that search to be unambiguous.
    auto *language = new ZComboBox(nullptr, nullptr, true);
    language->setTitle(QStringLiteral("Language · Язык · 语言"));
    for (const char *text : {"English", "Русский", "中文", "Deutsch"})
        language->insertItem(QString::fromUtf8(text));
    language->setCurrentItem(1);
    form->addChild(language, false);
    form->addChild(new ZSeparator(nullptr, nullptr, 0, 65));
    auto *listFont = new ZPressButton(form, nullptr, 61);
    listFont->setTitle(QStringLiteral("List font size"));
    listFont->setText(QStringLiteral("14"));
    form->addChild(listFont, false);
    auto *panelFont = new ZPressButton(form, nullptr, 61);
    panelFont->setTitle(QStringLiteral("Panel font size"));
    panelFont->setText(QStringLiteral("12"));
    form->addChild(panelFont, false);
    // Found by editColour() in the same way as the combo box, so the page should keep just one.
    auto *colour =
        new ZColorControl(QColor(0x1f, 0x78, 0xc8), QString(), 0, nullptr, nullptr, 0, 15);
    colour->setCaption(QStringLiteral("Panel colour"));
    form->addChild(colour, false);
    form->addChild(new ZCheckBox(QStringLiteral("Time in caption"), form));
    return window;
}

// Lays out everything by hand in the panel's coordinates, so a change in one size has to be
// carried through to the positions after it.
ZKbMainWidget *aboutPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("About"), QStringLiteral("OK"));
    auto *panel = new ZScrollPanel(window, nullptr, 0, 63);
    window->setContentWidget(panel);
    QPixmap logo(56, 56);
    // A new pixmap's content is undefined, and the corners outside the rounded square are not
    // painted, so they have to be cleared first.
    logo.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // setPixmap() takes it.
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZLook::accent());
        p.drawRoundedRect(QRectF(2, 2, 52, 52), 12, 12);
        p.setPen(Qt::white);
        p.setFont(ZLook::font(30, true));
        p.drawText(QRect(0, 0, 56, 56), Qt::AlignCenter, QStringLiteral("K"));
    }
    auto *image = new ZImage(window);
    image->setPixmap(logo);
    // At x = 10 and 56 wide, the logo ends at 66; the lines beside it start at 76, ten pixels
    // further on.
    panel->addChild(image, 10, 10);
    const struct {
        const char *text;
        int x, y, width;
        bool bold;
    } lines[] = {{"Kestrel", 76, 5, 250, true},
                 {"ver. 0.4", 76, 28, 244, false},
                 {"Platform: handset", 76, 52, 250, false}};
    for (const auto &line : lines) {
        auto *label = new ZLabel(QString::fromUtf8(line.text), window, nullptr, 0, 87);
        label->setFixedWidth(line.width);
        label->setAlignment(Qt::AlignHCenter);
        QFont font = label->font();
        font.setBold(line.bold);
        label->setFont(font);
        panel->addChild(label, line.x, line.y);
    }
    auto *top = new ZSeparator(nullptr, nullptr, 0, 65);
    top->setLength(300);
    panel->addChild(top, 10, 80);
    const char *credits[] = {"© 2026 the handset suite", "Почта: suite@example.org",
                             "感谢所有测试者", "Written for the handset suite"};
    // The four credits stand at 85, 107, 129 and 151, which leaves y at 173, where the bottom
    // separator goes. Another credit line would need that separator moved down by 22.
    int y = 85;
    for (const char *credit : credits) {
        auto *label = new ZLabel(QString::fromUtf8(credit), window, nullptr, 0, 87);
        label->setAutoResize(true);
        label->setPreferredWidth(312);
        panel->addChild(label, 10, y);
        y += 22;
    }
    auto *bottom = new ZSeparator(nullptr, nullptr, 0, 65);
    bottom->setLength(300);
    panel->addChild(bottom, 10, 173);
    return window;
}

// The backdrop of the folder pop-ups and also a page of its own. Each call builds a new window, so
// pages do not share one.
ZKbMainWidget *folderScreen()
{
    ZKbMainWidget *window = new ZKbMainWidget(3, nullptr, "file manage", 1);
    window->setMainWidgetTitle(QStringLiteral("_File__manager_"));
    auto *panel = new ZScrollPanel(window, nullptr, 0, 62);
    window->setContentWidget(panel);
    auto *list = new ZListBox(QStringLiteral("%I24%M"), panel, 0, 40);
    // ZGlobal's rectangle is in screen coordinates and the list is placed within the panel, so its
    // corner is mapped. The mapping uses the panel's position at this moment, so the panel is made
    // the window's content first.
    list->setGeometry(QRect(panel->mapFromGlobal(ZGlobal::getSubContentR().topLeft()),
                            ZGlobal::getSubContentR().size()));
    // Counted while the rows are made, so the info area agrees with the list: 4 folders and 3
    // files.
    int folders = 0, files = 0;
    for (const char *name : {"Documents", "Музыка", "图片", "Ringtones"}) {
        // A folder row brings its own format with a third cell for the arrow at the right. File
        // rows below use the list's format, an icon and a text.
        auto *row = new ZListBoxItem(list, QStringLiteral("%I%M235%I"));
        row->setPixmap(0, themeIcon("fm_folder_small.bmp"));
        row->appendSubItem(1, QString::fromUtf8(name));
        row->setPixmap(2, themeIcon("mp_rt_arrw_unp_nav.k"));
        list->insertItem(row);
        ++folders;
    }
    for (const char *name : {"notes.txt", "Фото 2009.jpg", "歌曲.mp3"}) {
        auto *row = new ZListBoxItem(list);
        row->setPixmap(0, themeIcon("fm_insert_file_small.bmp"));
        row->appendSubItem(1, QString::fromUtf8(name));
        list->insertItem(row);
        ++files;
    }
    auto *area = new ZAppInfoArea(panel, nullptr, 3);
    area->setActivityMode(1);
    area->setGeometry(
        QRect(panel->mapFromGlobal(ZGlobal::getAIAR().topLeft()), ZGlobal::getAIAR().size()));
    area->insertText(1, 0, QStringLiteral("/mmc/mmca1"));
    area->insertText(2, 0, QStringLiteral("  Folders:"));
    area->insertText(2, 1, QString::number(folders));
    area->insertText(2, 2, QStringLiteral(" Files:"));
    area->insertText(2, 3, QString::number(files));
    auto *keys = new ZSoftKey("CST_2A", window, window);
    keys->setText(ZSoftKey::Left, QStringLiteral("Options"));
    keys->setText(ZSoftKey::Right, QStringLiteral("  Exit"));
    window->setSoftKey(keys);
    return window;
}

ZKbMainWidget *folderPage()
{
    return folderScreen();
}

// While a gallery pop-up runs, the right soft key closes it even when its own right key has
// no text, so that every page of the gallery goes on with the same key.
class RightKeyCloses : public QObject
{
protected:
    // Installed on the application, this sees the events of every object in it. It steps in only
    // for the right soft key pressed in a pop-up whose right text is empty; other events return
    // false and take their normal way.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type is tested before the cast, which is valid only for a key event.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == HandsetKey::SoftRight) {
            // Key events also pass through objects that are not widgets, such as the native
            // window; for those the cast gives null and the event goes on. window() then finds the
            // pop-up from whichever child has the focus.
            auto *widget = qobject_cast<QWidget *>(watched);
            auto *popup = widget ? qobject_cast<ZPopup *>(widget->window()) : nullptr;
            if (popup && popup->softkeyText(ZSoftKey::Right).isEmpty()) {
                // Hiding is enough to end the pop-up's exec(). It is not deleted here, since run()
                // still holds it and does that.
                popup->hide();
                // Swallows the key, so that the widget with the focus does not act on it as well.
                return true;
            }
        }
        return false;
    }
};

// A page that runs open once it shows (open returns when its pop-up has closed) and then goes
// on to the next page.
Gallery::Builder popupPage(Gallery &gallery, std::function<ZKbMainWidget *()> backdrop,
                           std::function<void(ZKbMainWidget *)> open)
{
    // The builder is stored and runs later, so backdrop and open are copied into it. The gallery
    // is held by reference and has to outlive the builder.
    return [&gallery, backdrop, open] {
        ZKbMainWidget *window = backdrop();
        // The zero timer fires once control is back in the event loop, after the window has been
        // returned. Calling open directly would block in the pop-up before the gallery had a
        // window to show. With the window as context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, window, [&gallery, window, open] {
            // May live on the stack because open() does not return until the pop-up has closed, so
            // the filter covers just that time.
            RightKeyCloses rightKey;
            qApp->installEventFilter(&rightKey);
            open(window);
            // Taken off before the next page, so that a filter from this page does not act on the
            // pop-up of another.
            qApp->removeEventFilter(&rightKey);
            // Comes last because the gallery moves on from this window here; nothing after it
            // touches the window.
            gallery.next();
        });
        return window;
    };
}

// Takes over the pop-up, which must come from new. exec() returns when the pop-up closes, and
// deleting it then keeps it from lingering as a child of the page's window.
void run(ZPopup *popup)
{
    popup->exec();
    delete popup;
}

void question(ZKbMainWidget *window)
{
    run(new ZMessageDlg(QStringLiteral("  Exit"), QStringLiteral("   You are sure?   "),
                        ZMessageDlg::YesNo, 0, window));
}

void infoNote(ZKbMainWidget *window)
{
    auto *note = new ZMessageDlg(QStringLiteral("Info  "),
                                 QStringLiteral("  Size:  1953 KB.\n"
                                                "      Create:  2009:3:7  14:5:9\n"
                                                "     Changes:  2026:12:21  0:47:48\n"),
                                 ZMessageDlg::JustOk, 0, window);
    note->setTitleIcon(themeIcon("info_pop.bmp"));
    run(note);
}

void errorNote(ZKbMainWidget *window)
{
    auto *note =
        new ZMessageDlg(QStringLiteral("Error!"), QStringLiteral("Illegal characters!!!      "),
                        ZMessageDlg::JustOk, 0, window);
    note->setTitleIcon(themeIcon("error_pop.bmp"));
    run(note);
}

void welcome(ZKbMainWidget *window)
{
    run(new ZMessageDlg(QStringLiteral("Welcome!"),
                        QStringLiteral("Corvid, the Java manager.\n"
                                       "Списки приложений в памяти и на карте.\n"
                                       "导出的 JAR 文件保存在\n"
                                       "/mmc/movinand1/Programs/J/"),
                        ZMessageDlg::JustOk, 0, window));
}

// Has a title icon and text in two scripts, so both fonts can be looked at in one notice.
void notice(ZKbMainWidget *window)
{
    auto *notice = new ZNoticeDlg(1, 2000, QStringLiteral("Ошибка"),
                                  QStringLiteral("Ничего не выбрано · 未选择任何项目"), window);
    notice->setTitleIcon(themeIcon("error_pop.bmp"));
    run(notice);
}

void capture(ZKbMainWidget *window)
{
    auto *dialog = new ZSingleCaptureDlg(
        QStringLiteral("Rename   "),
        QStringLiteral("   directory:/mmc/mmca1\nCurrent name: Фото 2009.jpg"), 0, window);
    // Starts with the current name from the text above, as a rename does, so the field is shown
    // filled and not empty.
    dialog->getLineEdit()->setText(QStringLiteral("Фото 2009.jpg"));
    run(dialog);
}

void numberPicker(ZKbMainWidget *window)
{
    auto *picker = new ZNumPickerDlg(2, window, "number picker");
    // The limits are set before the value, so 14 is given to a picker that already runs from 6 to
    // 25. It is also the list font size on the settings page behind.
    picker->getNumModule()->setMaxValue(25);
    picker->getNumModule()->setMinValue(6);
    picker->getNumModule()->setValue(14);
    run(picker);
}

void prioritySlider(ZKbMainWidget *window)
{
    auto *popup = new ZPopup(ZPopup::Normal, window, "priority", true);
    auto *label = new ZLabel(popup, nullptr, 0, 87);
    // Written out by hand because valueChanged reports later changes; the slider starts at 0, so
    // text and slider agree from the beginning.
    label->setText(QStringLiteral("优先级 Priority: 0"));
    auto *slider = new ZSliderModule(-10, 10, 1, 0, 0, popup, nullptr, 50);
    popup->insertChild(label);
    popup->insertChild(slider);
    popup->setSoftkeyText(QStringLiteral("OK"), QStringLiteral("Cancel"));
    popup->setTitle(QStringLiteral(" "));
    // The label is the context as well as the target, so the connection ends with it and cannot
    // write to a deleted label.
    QObject::connect(slider, &ZSliderModule::valueChanged, label, [label](int value) {
        label->setText(QStringLiteral("优先级 Priority: %1").arg(value));
    });
    run(popup);
}

void waiting(ZKbMainWidget *window)
{
    auto *popup = new ZPopup(ZPopup::Waiting, window, "waiting", true);
    popup->setTitle(QString());
    popup->setTitleIcon(themeIcon("recur_enable_pop.bmp"));
    popup->setInstructText(QStringLiteral("Copying...../mmc/mmca1/Музыка/песня.mp3"));
    // A command runner hides its pop-up when the command ends; here a moment stands for it.
    QTimer::singleShot(2000, popup, &QWidget::hide);
    // The timer has to be started before this, since exec() blocks until the pop-up is hidden. The
    // pop-up is the timer's context, so if a key closes it within the two seconds, run() deletes
    // it and the late hide is dropped.
    run(popup);
}

// Presses the select key on widget the way the keypad does, which opens its pop-up.
void select(QWidget *widget)
{
    // The widget must not be null, so the page behind has to be one that contains it.
    widget->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivered directly, so the pop-up opens and runs inside this call. It returns when the
    // widget's handler does, and popupPage() relies on that being after the pop-up has closed.
    QCoreApplication::sendEvent(widget, &press);
}

// Needs settingsPage as its backdrop; on another page findChild() would give null.
void chooseLanguage(ZKbMainWidget *window)
{
    select(window->findChild<ZComboBox *>());
}

// Tied to settingsPage too, the one page with a colour control.
void editColour(ZKbMainWidget *window)
{
    select(window->findChild<ZColorControl *>());
}

} // namespace

// Pages appear in the order they are added: the three plain screens, then the pop-ups grouped by
// the screen behind them. A new pop-up that looks up a widget of its page must be paired with the
// backdrop that builds it.
void addPopupPages(Gallery &gallery)
{
    gallery.addPage(settingsPage);
    gallery.addPage(aboutPage);
    gallery.addPage(folderPage);
    // Passes the builder function itself, not a window, so the backdrop is built when the gallery
    // reaches the page.
    gallery.addPage(popupPage(gallery, folderScreen, question));
    gallery.addPage(popupPage(gallery, folderScreen, infoNote));
    gallery.addPage(popupPage(gallery, folderScreen, errorNote));
    gallery.addPage(popupPage(gallery, folderScreen, capture));
    gallery.addPage(popupPage(gallery, folderScreen, waiting));
    gallery.addPage(popupPage(gallery, settingsPage, numberPicker));
    gallery.addPage(popupPage(gallery, settingsPage, prioritySlider));
    gallery.addPage(popupPage(gallery, settingsPage, chooseLanguage));
    gallery.addPage(popupPage(gallery, settingsPage, editColour));
    gallery.addPage(popupPage(gallery, aboutPage, welcome));
    gallery.addPage(popupPage(gallery, aboutPage, notice));
}
