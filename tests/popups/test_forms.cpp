#include "application/zapplication.h"
#include "dialogs/zcolorcontrol.h"
#include "dialogs/zcombobox.h"
#include "handsettest.h"
#include "keydriver.h"
#include "widgets/zappinfoarea.h"
#include "widgets/zcheckbox.h"
#include "widgets/zformcontainer.h"
#include "widgets/zimage.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlabel.h"
#include "widgets/zpressbutton.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zseparator.h"
#include "widgets/zslidermodule.h"

#include <QSignalSpy>
#include <QTest>

using KeyDriver::pressAll;

namespace
{

using KeyDriver::SoftLeft;
using KeyDriver::SoftRight;
// Kept as plain int so that a list such as QList{Right} deduces QList<int>, the exact type of the
// test columns; Qt::Key values would deduce another list type.
const int Select = Qt::Key_Return;
const int Up = Qt::Key_Up;
const int Down = Qt::Key_Down;
const int Left = Qt::Key_Left;
const int Right = Qt::Key_Right;

// A full-screen window whose content is a form, shown and taking the keys.
struct FormScreen {
    // Must stay declared before form, whose initializer passes this window's address to a
    // constructor.
    ZKbMainWidget window;
    ZFormContainer *form = new ZFormContainer(&window, 0, 23);

    FormScreen()
    {
        window.setMainWidgetTitle("Settings");
        window.setContentWidget(form);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, patienceMs());
    }
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comboBoxInsertAndCurrent_data()
    {
        // Steps: "text@index" inserts text at index, "=n" makes item n current.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("currentText");
        // With no items the current index is -1 and the current text is empty.
        QTest::newRow("empty") << QStringList{} << QStringList{} << -1 << "";
        QTest::newRow("first insert becomes current")
            << QStringList{"English@0", "Русский@1", "中文@2"}
            << QStringList{"English", "Русский", "中文"} << 0 << "English";
        QTest::newRow("-1 and past the end append")
            << QStringList{"a@-1", "b@-1", "c@7"} << QStringList{"a", "b", "c"} << 0 << "a";
        // Traced: a; a c; a b c; z a b c. The first insert made "a" current, and putting z before
        // it moves the index from 0 to 1 while the text stays "a".
        QTest::newRow("insert at a position") << QStringList{"a@0", "c@1", "b@1", "z@0"}
                                              << QStringList{"z", "a", "b", "c"} << 1 << "a";
        QTest::newRow("made current")
            << QStringList{"a@0", "b@1", "c@2", "=2"} << QStringList{"a", "b", "c"} << 2 << "c";
        // "b" is current at 1; x at 0 moves it to 2 and y at 1 moves it to 3.
        QTest::newRow("current kept when inserting before it")
            << QStringList{"a@0", "b@1", "=1", "x@0", "y@1"} << QStringList{"x", "y", "a", "b"} << 3
            << "b";
        QTest::newRow("inserting after current leaves it")
            << QStringList{"a@0", "b@1", "=0", "x@1"} << QStringList{"a", "x", "b"} << 0 << "a";
        // Both 5 and -1 lie outside a two-item list, so "b" stays current at 1.
        QTest::newRow("out-of-range current ignored")
            << QStringList{"a@0", "b@1", "=1", "=5", "=-1"} << QStringList{"a", "b"} << 1 << "b";
    }
    void comboBoxInsertAndCurrent()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(int, current);
        QFETCH(QString, currentText);
        ZComboBox box(nullptr, nullptr, true);
        for (const QString &step : steps) {
            // A leading '=' marks a selection, so no item text in the table may begin with it, nor
            // may a text contain '@'. The number may be negative: "=-1" selects -1 and "a@-1"
            // inserts at -1.
            if (step.startsWith('='))
                box.setCurrentItem(step.mid(1).toInt());
            else
                box.insertItem(step.section('@', 0, 0), step.section('@', 1).toInt());
        }
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.text(i);
        QCOMPARE(shown, texts);
        QCOMPARE(box.currentItem(), current);
        QCOMPARE(box.currentText(), currentText);
    }

    // English is current at the start, being inserted first. Left and Right change the choice with
    // the list closed; Select opens the list, where Down moves, Select or the left soft key
    // accepts, and the right soft key drops the move.
    void comboBoxChosenByKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("currentText");
        QTest::newRow("right") << QList{Right} << "Русский";
        QTest::newRow("right stops at the last") << QList{Right, Right, Right} << "中文";
        QTest::newRow("left stops at the first") << QList{Left} << "English";
        QTest::newRow("list, down, select key") << QList{Select, Down, Select} << "Русский";
        QTest::newRow("list, down twice, left soft key")
            << QList{Select, Down, Down, SoftLeft} << "中文";
        QTest::newRow("list cancelled") << QList{Select, Down, SoftRight} << "English";
    }
    void comboBoxChosenByKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, currentText);
        FormScreen screen;
        auto *box = new ZComboBox(nullptr, nullptr, true);
        box->setTitle("LANG");
        for (const char *text : {"English", "Русский", "中文"})
            box->insertItem(QString::fromUtf8(text));
        screen.form->addChild(box, false);
        QVERIFY(screen.show());
        box->setFocus();
        QVERIFY(pressAll(keys));
        QCOMPARE(box->currentText(), currentText);
        // After accepting or cancelling, the list must also be gone, not just have set the text.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The boxes start as true, false, true. Stopping at the last one shows in the final row: if
    // Down wrapped round, four presses would go 1, 2, 0, 1 and Select would tick the middle box
    // instead of clearing the last.
    void checkBoxesToggledInAForm_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("select toggles the first")
            << QList{Select} << QList<bool>{false, false, true};
        QTest::newRow("down, select") << QList{Down, Select} << QList<bool>{true, true, true};
        QTest::newRow("down past the label")
            << QList{Down, Down, Select} << QList<bool>{true, false, false};
        QTest::newRow("down, up, select twice")
            << QList{Down, Up, Select, Select} << QList<bool>{true, false, true};
        QTest::newRow("down stops at the last")
            << QList{Down, Down, Down, Down, Select} << QList<bool>{true, false, false};
    }
    void checkBoxesToggledInAForm()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<bool>, checked);
        FormScreen screen;
        QList<ZCheckBox *> boxes;
        for (const char *text : {"PROCFILTER", "TASKNOWIN", "TIMEINCAPTION"})
            boxes << new ZCheckBox(text, screen.form);
        boxes[0]->setChecked(true);
        boxes[2]->setChecked(true);
        screen.form->addChild(boxes[0]);
        screen.form->addChild(boxes[1]);
        // The separator and label stand between the second and third boxes, so the second Down has
        // to step over both to reach boxes[2].
        screen.form->addChild(new ZSeparator);
        screen.form->addChild(new ZLabel("Keys"));
        screen.form->addChild(boxes[2]);
        QVERIFY(screen.show());
        // The form is expected to focus its first box unasked. Keys pressed before that would not
        // start from the row the table assumes.
        QTRY_COMPARE(QApplication::focusWidget(), boxes[0]);
        QVERIFY(pressAll(keys));
        QList<bool> seen;
        for (const ZCheckBox *box : boxes)
            seen << box->isChecked();
        QCOMPARE(seen, checked);
    }

    // Fourteen Downs lead from the first of fifteen rows to the last. The rows together must be
    // taller than the form's visible part, or the first would never leave it.
    void formScrollsTheFocusedRowIntoView()
    {
        FormScreen screen;
        QList<ZCheckBox *> boxes;
        for (int i = 0; i < 15; ++i) {
            boxes << new ZCheckBox(QString("Option %1").arg(i), screen.form);
            screen.form->addChild(boxes.last());
        }
        QVERIFY(screen.show());
        QTRY_COMPARE(QApplication::focusWidget(), boxes.first());
        QList<int> downs(14, Down);
        QVERIFY(pressAll(downs));
        QCOMPARE(QApplication::focusWidget(), boxes.last());
        // The visible region is clipped by the parent widgets, so its size equals the row's own
        // size only when no edge is cut off.
        const QRect shown = boxes.last()->visibleRegion().boundingRect();
        QCOMPARE(shown.size(), boxes.last()->size());
        QVERIFY(boxes.first()->visibleRegion().isEmpty());
    }

    void pressButtonClickedBySelect()
    {
        FormScreen screen;
        auto *button = new ZPressButton(screen.form, nullptr, 61);
        button->setTitle("LISTFONTSIZE");
        button->setText("14");
        screen.form->addChild(button, false);
        // The signal is named by string and looked up at run time; a misspelt name still compiles
        // but leaves the count at 0.
        QSignalSpy clicked(button, SIGNAL(clicked()));
        QVERIFY(screen.show());
        QTRY_COMPARE(QApplication::focusWidget(), button);
        // The button is the form's sole child, so Down has nowhere to go and the focus must stay
        // for Select to click it once.
        QVERIFY(pressAll({Down, Select}));
        QCOMPARE(clicked.count(), 1);
    }

    // One key step changes a channel by 5, from a start of 100, 120, 130. Two Rights on red give
    // 110; two Downs reach blue, where one Left gives 125. Either Select or the left soft key
    // accepts, while the right soft key discards the 105 reached in the last row.
    void colorControlEditedInItsPopup_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red up two steps")
            << QList{Select, Right, Right, SoftLeft} << QColor(110, 120, 130);
        QTest::newRow("blue down one step")
            << QList{Select, Down, Down, Left, Select} << QColor(100, 120, 125);
        QTest::newRow("cancelled") << QList{Select, Right, SoftRight} << QColor(100, 120, 130);
    }
    void colorControlEditedInItsPopup()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QColor, color);
        FormScreen screen;
        auto *control =
            new ZColorControl(QColor(100, 120, 130), QString(), 0, nullptr, nullptr, 0, 15);
        control->setCaption("COLOR");
        screen.form->addChild(control, false);
        QVERIFY(screen.show());
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QVERIFY(pressAll(keys));
        QCOMPARE(control->getColor(), color);
    }

    // The slider runs from -10 to 10. A start of 15 is held at 10, so the first Left reports 9 and
    // not 14. At either end a further key changes nothing and must report nothing: from 9, two
    // Rights give a single 10.
    void sliderReportsOnlyTheUsersMoves_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("set, no keys") << 15 << QList<int>{} << QList<int>{};
        QTest::newRow("right, left") << 0 << QList{Right, Left, Left} << QList<int>{1, 0, -1};
        QTest::newRow("stops at the maximum") << 9 << QList{Right, Right} << QList<int>{10};
        QTest::newRow("from beyond the maximum") << 15 << QList{Left} << QList<int>{9};
        QTest::newRow("stops at the minimum") << -10 << QList{Left} << QList<int>{};
    }
    void sliderReportsOnlyTheUsersMoves()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, reported);
        FormScreen screen;
        auto *slider = new ZSliderModule(-10, 10, 1, 0, 0, nullptr, nullptr, 50);
        screen.form->addChild(slider);
        // Attached before setValue() on purpose: a signal sent for a value set by code would then
        // appear in the list and fail the comparison.
        QSignalSpy moves(slider, SIGNAL(valueChanged(int)));
        slider->setValue(start);
        QVERIFY(screen.show());
        QTRY_COMPARE(QApplication::focusWidget(), slider);
        QVERIFY(pressAll(keys));
        QList<int> seen;
        for (const QList<QVariant> &move : moves)
            seen << move.at(0).toInt();
        QCOMPARE(seen, reported);
    }

    void panelChildrenAtTheirPlaceLaterOnTop()
    {
        ZScrollPanel panel(nullptr, nullptr, 0, 63);
        panel.setFixedSize(55, 194);
        auto *full = new ZImage(&panel);
        QPixmap bar(5, 38);
        bar.fill(Qt::green);
        full->setPixmap(bar);
        auto *cover = new ZImage(&panel);
        cover->setPixmap(bar);
        // Limits the second image to 10 of the bar's 38 pixels in height; its width must still
        // come from the pixmap.
        cover->setFixedHeight(10);
        auto *label = new ZLabel(QString(), &panel, "ZLabel", 0, 87);
        label->setFixedWidth(55);
        panel.addChild(full, 49, 3);
        panel.addChild(cover, 49, 3);
        panel.addChild(label, 0, 45);
        // Set after the label was placed, so that the checks below show its position and fixed
        // width surviving a change of text.
        label->setText("206MHz");
        panel.show();
        QCOMPARE(full->geometry(), QRect(49, 3, 5, 38));
        QCOMPARE(cover->geometry(), QRect(49, 3, 5, 10));
        QCOMPARE(label->pos(), QPoint(0, 45));
        QCOMPARE(label->width(), 55);
        QVERIFY(label->height() >= label->fontMetrics().height());
        // Both points lie within the images' columns, 49 to 53. At y 5 the two overlap and the
        // later one must be found; y 20 is below the cover, which ends at 3 + 10 = 13, so the
        // first shows. The question goes to the images' actual parent, since their geometry is
        // relative to it.
        QCOMPARE(full->parentWidget()->childAt(50, 5), cover);
        QCOMPARE(full->parentWidget()->childAt(50, 20), full);
    }

    void labelHeightFollowsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << "Pid: 1234" << 320 << 1;
        QTest::newRow("line breaks kept")
            << "  Size:  1 KB.\n      Create:\n     Changes:" << 320 << 3;
        // A word half as wide again as the label goes on in a second line.
        const int perLine = 315 / QFontMetrics(QApplication::font()).horizontalAdvance('x');
        // With an advance of 7 pixels, for example, 45 letters fit in 315, and the word gets 67
        // letters or 469 pixels: too wide for one line, well within two.
        QTest::newRow("long word cut to the width") << QString(perLine * 3 / 2, 'x') << 315 << 2;
    }
    void labelHeightFollowsItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, lines);
        ZLabel label(text);
        label.setAutoResize(true);
        label.setFixedWidth(width);
        label.show();
        QCOMPARE(label.width(), width);
        // The height must be an exact multiple of the font height, which leaves no room for
        // margins or extra space between lines.
        QCOMPARE(label.height(), lines * label.fontMetrics().height());
    }

    void infoAreaTextsByPosition()
    {
        ZAppInfoArea area(nullptr, nullptr, 3);
        area.setActivityMode(1);
        area.insertText(1, 0, "/mmc");
        // Clears the first text so that the next insert starts afresh; otherwise "/mmc" could
        // remain beside the new path.
        area.removeArea(1);
        area.insertText(1, 0, "/mmc/mmca1");
        area.insertText(2, 0, "  Folders:");
        // The second argument counts pieces of text, not characters. " Files:" goes in at 1, then
        // "3" at 1 pushes it to 2, and "12" at 3 comes last, which reads "  Folders:3 Files:12".
        area.insertText(2, 1, " Files:");
        area.insertText(2, 1, "3");
        area.insertText(2, 3, "12");
        QCOMPARE(area.text(1), QString("/mmc/mmca1"));
        QCOMPARE(area.text(2), QString("  Folders:3 Files:12"));
        area.removeArea(2);
        // A removed area reads back as empty text.
        QCOMPARE(area.text(2), QString());
    }
};

// Widgets can't be created without a GUI application object, so a core application would not do
// here.
HANDSET_TEST_MAIN(ZApplication, TestForms)

#include "test_forms.moc"
