// The toolkit's own pages: main window with options menu, a check list, tabs, texts in three
// scripts, and a list of ten thousand rows.
#include "gallery.h"

#include "look/res_icon_reader.h"

#include "look/zglobal.h"
#include "look/zlook.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QPainter>

namespace
{

// A plain 19 by 19 picture: a rounded square in a colour with a letter.
QPixmap badge(const QColor &color, const QString &letter)
{
    // The shapes below are laid out for a cell of 19: the square covers 1 to 18 in both directions
    // and so leaves a margin of one pixel on each side.
    QPixmap pix(ZLook::IconCell, ZLook::IconCell);
    // A new QPixmap holds undefined pixels; the transparent fill lets the row's background show at
    // the margin and the rounded corners.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1, 1, 17, 17), 4, 4);
    p.setPen(Qt::white);
    p.setFont(ZLook::font(11, true));
    p.drawText(QRect(0, 0, 19, 19), Qt::AlignCenter, letter);
    return pix;
}

// Fills the two columns of a "%I%M" list: column 0 takes the picture, column 1 the text. The item
// is made for the list but not yet inserted; the caller passes it to insertItem.
ZListBoxItem *row(ZListBox *list, const QString &text, const QPixmap &icon,
                  const QString &layout = QString())
{
    auto *item = new ZSettingItem(list, layout);
    item->setPixmap(0, icon);
    item->appendSubItem(1, text, true);
    return item;
}

// The pages below all begin with this window, fill it and return it to their caller; nothing here
// shows or deletes it.
ZKbMainWidget *screen(const QString &title)
{
    auto *window = new ZKbMainWidget(3, nullptr, "ZMainWidget", 1);
    window->setMainWidgetTitle(title);
    return window;
}

// Returns the bar because the main window page goes on to hang a menu on its left key; the other
// pages ignore the result.
ZSoftKey *softKeys(ZKbMainWidget *window, const QString &left)
{
    auto *keys = new ZSoftKey("CST_2", window, window);
    keys->setText(ZSoftKey::Left, left);
    window->setSoftKey(keys);
    return keys;
}

// The application's default font at a point size, as the programs set their fonts.
QFont pointFont(int points)
{
    // Starts from a copy of the application font, so family and style stay as they are and only
    // the size changes.
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

// A load panel as the task manager shows it beside its list: 55 pixels wide, its figures in
// 14-point labels 55 pixels wide, centred.
ZScrollPanel *loadPanel(QWidget *parent)
{
    auto *panel = new ZScrollPanel(parent, nullptr, 0, 63);
    const struct {
        const char *figure;
        // Position of the label inside the panel, in pixels. "23.5Mb", for example, goes to x 2, y
        // 94.
        int x, y;
    } figures[] = {{"312MHz", 0, 45}, {"37%", 0, 60}, {"23.5Mb", 2, 94}, {"61.2Mb", 0, 135}};
    for (const auto &figure : figures) {
        auto *label = new ZLabel(panel, "ZLabel", 0, 87);
        // Centring works within the label's own width, so the width is fixed to give figures of
        // different lengths a common middle.
        label->setFixedWidth(55);
        label->setFont(pointFont(14));
        label->setAlignment(Qt::AlignHCenter);
        label->setText(QString::fromLatin1(figure.figure));
        panel->addChild(label, figure.x, figure.y);
    }
    return panel;
}

// The window takes one content widget, so the list and the load panel share a plain page widget
// that is handed over in their place.
ZKbMainWidget *mainWindowPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("Task manager"));
    auto *page = new QWidget(window);
    auto *list = new ZListBox(QStringLiteral("%I%M"), page);
    // The font is set once for each value of the flag, so that a row's text keeps its 16 points in
    // both states.
    for (const bool lit : {true, false})
        list->setItemFont(ZListBox::RegionAll, lit, pointFont(16));
    const struct {
        const char *name;
        QColor color;
    } apps[] = {{"Messages", QColor(0x2e, 0x7d, 0x32)}, {"Calendar", QColor(0xc6, 0x28, 0x28)},
                {"Camera", QColor(0x45, 0x5a, 0x64)},   {"Music player", QColor(0x6a, 0x1b, 0x9a)},
                {"Browser", QColor(0x15, 0x65, 0xc0)},  {"Notes", QColor(0xef, 0x6c, 0x00)},
                {"Clock", QColor(0x00, 0x83, 0x8f)},    {"Games", QColor(0x5d, 0x40, 0x37)},
                {"Settings", QColor(0x37, 0x47, 0x4f)}, {"Java VM", QColor(0xad, 0x14, 0x57)}};
    // The badge letter is the first character of the name, so "Music player" gets an M.
    for (const auto &app : apps)
        list->insertItem(row(list, QString::fromLatin1(app.name),
                             badge(app.color, QString::fromLatin1(app.name).left(1))));
    ZScrollPanel *panel = loadPanel(page);
    window->setContentWidget(page);
    const QRect content = ZGlobal::getContentR(false);
    // The page has no layout, so its children are placed by hand: the list takes x 0 to 264 and
    // the panel the 55 pixels from 265, together 320. A change to one width has to be matched in
    // the other.
    list->setGeometry(0, 0, 265, content.height());
    panel->setGeometry(265, 0, 55, content.height());

    ZSoftKey *keys = softKeys(window, QStringLiteral("Menu"));
    auto *menu = new ZOptionsMenu(QRect(0, 0, ZLook::ScreenWidth, ZLook::ScreenHeight), keys);
    // The submenu is made with the same area and the same soft keys as the menu that will hold it.
    auto *manage = new ZOptionsMenu(QRect(0, 0, ZLook::ScreenWidth, ZLook::ScreenHeight), keys);
    manage->insertItem(QStringLiteral("Rename"), nullptr, nullptr, nullptr);
    manage->insertItem(QStringLiteral("Copy"), nullptr, nullptr, nullptr);
    manage->insertItem(QStringLiteral("Cut"), nullptr, nullptr, nullptr);
    // Named variables, because insertItem takes a picture by its address.
    const QPixmap show = badge(QColor(0x15, 0x65, 0xc0), QStringLiteral("S"));
    const QPixmap quit = badge(QColor(0xc6, 0x28, 0x28), QStringLiteral("Q"));
    const QPixmap info = badge(QColor(0x00, 0x83, 0x8f), QStringLiteral("i"));
    // The last two arguments count up together from 0 to 5, and the separator uses up 3. An entry
    // added in the middle means renumbering the ones after it.
    menu->insertItem(QStringLiteral("Show"), &show, nullptr, nullptr, true, 0, 0);
    menu->insertItem(QStringLiteral("Quit"), &quit, nullptr, nullptr, true, 1, 1);
    menu->insertItem(QStringLiteral("Information"), &info, nullptr, nullptr, true, 2, 2);
    menu->insertSeparator(3, 3);
    // This entry is given a menu where the others have a picture and two null pointers, which
    // makes "Manage" open the one filled above.
    menu->insertItem(QStringLiteral("Manage"), manage, nullptr, true, 4, 4);
    menu->insertItem(QStringLiteral("Disabled item"), nullptr, nullptr, nullptr, false, 5, 5);
    keys->setOptMenu(ZSoftKey::Left, menu);
    // The same word that softKeys gave the left key, so the key reads alike before the menu is
    // first opened and after it is closed.
    keys->setTextForOptMenuHide(QStringLiteral("Menu"));
    keys->setTextForOptMenuShow(QStringLiteral("Select"), QStringLiteral("Cancel"));
    return window;
}

// Names are read as Latin-1, which suits the plain ASCII file names used on these pages.
QPixmap themeIcon(const char *name)
{
    return RES_ICON_Reader().getIcon(QString::fromLatin1(name), true);
}

ZKbMainWidget *checkListPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("Check list"));
    // Four columns: the check mark is 0, the icon 1, the text 2 and the trailing icon 3. The
    // indexes used below follow from this string and have to change with it.
    auto *list = new ZListBox(QStringLiteral("%C%I%M235%I"), window);
    const QPixmap folder = themeIcon("fm_folder_small.bmp");
    const QPixmap file = themeIcon("fm_insert_file_small.bmp");
    const QPixmap arrow = themeIcon("mp_rt_arrw_unp_nav.k");
    // Order matters: the loop treats the first four names as folders and the rest as files.
    const char *names[] = {"Documents", "Music",          "Pictures", "Ringtones",
                           "notes.txt", "photo-2026.jpg", "song.mp3", "readme"};
    int i = 0;
    for (const char *name : names) {
        auto *item = new ZListBoxItem(list);
        // "Ringtones" at index 3 still gets the folder picture, "notes.txt" at index 4 the file
        // picture. Only folders get the arrow, so column 3 stays unset for files.
        item->setPixmap(1, i < 4 ? folder : file);
        item->appendSubItem(2, QString::fromLatin1(name));
        if (i < 4)
            item->setPixmap(3, arrow);
        // Checks "Music" and "notes.txt", so one folder and one file start out marked.
        item->setChecked(i == 1 || i == 4);
        list->insertItem(item);
        ++i;
    }
    window->setContentWidget(list);
    softKeys(window, QStringLiteral("Options"));
    return window;
}

// One icon serves all rows of the list. The tab widget is passed as parent, since the list becomes
// the content of one of its tabs.
ZListBox *tabList(QWidget *parent, const QStringList &texts, const QPixmap &icon)
{
    auto *list = new ZListBox(QStringLiteral("%I%M"), parent);
    for (const QString &text : texts)
        list->insertItem(row(list, text, icon));
    return list;
}

// Three tabs with three, two and one rows, which shows lists of different length under the same
// header.
ZKbMainWidget *tabsPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("Tabs"));
    auto *tabs = new ZNavTabWidget(window);
    const QPixmap phone = themeIcon("ctact_mobile_tab.bmp");
    const QPixmap card = themeIcon("fm_memory_card_tab.bmp");
    tabs->addTab(
        tabList(tabs,
                {QStringLiteral("Chess"), QStringLiteral("Maps"), QStringLiteral("Dictionary")},
                themeIcon("phone.gif")),
        phone, QStringLiteral("phone"));
    tabs->addTab(tabList(tabs, {QStringLiteral("Tetris"), QStringLiteral("Opera Mini")},
                         themeIcon("fm_folder_small.bmp")),
                 card, QStringLiteral("sd"));
    // A null pixmap in place of the tab picture: this tab has only its text "Fav" to show, while
    // its row still has a badge.
    tabs->addTab(tabList(tabs, {QStringLiteral("Favourites")},
                         badge(QColor(0xef, 0x6c, 0x00), QStringLiteral("*"))),
                 QPixmap(), QStringLiteral("Fav"));
    window->setContentWidget(tabs);
    softKeys(window, QStringLiteral("Options"));
    return window;
}

ZKbMainWidget *scriptsPage()
{
    // These texts need QStringLiteral, which keeps the full Unicode text; the fromLatin1 used for
    // names on other pages would garble them.
    ZKbMainWidget *window = screen(QStringLiteral("Языки · 语言 · Languages"));
    auto *list = new ZListBox(QStringLiteral("%I%M"), window);
    const QPixmap icon = badge(QColor(0x45, 0x5a, 0x64), QStringLiteral("A"));
    // The Ukrainian line has ґ and ї, which Russian lacks, and the last line mixes Cyrillic,
    // Chinese and Latin in a single row.
    const QStringList texts = {
        QStringLiteral("English: the quick brown fox"),  QStringLiteral("Русский: съешь же ещё"),
        QStringLiteral("Українська: ґанок і їжак"),      QStringLiteral("中文：任务管理器"),
        QStringLiteral("文件管理器 — 复制、移动、删除"), QStringLiteral("Deutsch: Größe ändern"),
        QStringLiteral("Mixed: Файл 文件 file")};
    for (const QString &text : texts)
        list->insertItem(row(list, text, icon));
    window->setContentWidget(list);
    softKeys(window, QStringLiteral("Выбор"));
    return window;
}

ZKbMainWidget *bigListPage()
{
    ZKbMainWidget *window = screen(QStringLiteral("10000 rows"));
    auto *list = new ZListBox(QStringLiteral("%I%M"), window);
    // Drawn once before the loop. QPixmap shares its data between copies, so the rows do not each
    // need a picture of their own.
    const QPixmap icon = badge(QColor(0x78, 0x90, 0x9c), QStringLiteral("#"));
    // Makes a separate item for each row before the page is returned, so the cost of filling the
    // list falls on opening the page. The texts run from "Entry 1 of 10000" to "Entry 10000 of
    // 10000".
    for (int i = 1; i <= 10000; ++i)
        list->insertItem(row(list, QStringLiteral("Entry %1 of 10000").arg(i), icon));
    window->setContentWidget(list);
    softKeys(window, QStringLiteral("Options"));
    return window;
}

} // namespace

// Hands over the functions, not finished windows, so building a page is left to the gallery. The
// order of the calls is the order in which the gallery receives them.
void addToolkitPages(Gallery &gallery)
{
    gallery.addPage(mainWindowPage);
    gallery.addPage(checkListPage);
    gallery.addPage(tabsPage);
    gallery.addPage(scriptsPage);
    gallery.addPage(bigListPage);
}
