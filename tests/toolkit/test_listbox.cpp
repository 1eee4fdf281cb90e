/*
 * Checks the list box from three sides: what its calls report, what key presses do to it and which
 * pixels it paints. Most cases build a list from a layout string, fill it with rows and compare
 * texts or the current index with a worked result. The cell index given to the helpers must be
 * that of the layout's text, 1 for "%I%M" and 0 for "%M". Painting is judged from grabbed images,
 * where the highlight bar is recognised by its blue, so new colours or row heights in the widget
 * reach these tests too. No test shares a list with another.
 */
#include "handsettest.h"
#include "platform/handsetkeys.h"

#include "application/zapplication.h"
#include "widgets/zlistbox.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// The row is made for the list but is not yet in it; it counts as a row only after insertItem(),
// which the caller has to call.
ZListBoxItem *textRow(ZListBox *list, const QString &text, int textCell = 1)
{
    auto *row = new ZListBoxItem(list);
    row->appendSubItem(textCell, text, true);
    return row;
}

// A list of rows "a", "b", ... with the given layout, name in textCell.
void fill(ZListBox &list, const QStringList &names, int textCell = 1)
{
    // Inserting without a highlight argument makes the first row of an empty list current, so key
    // tests that use this start on row 0.
    for (const QString &name : names)
        list.insertItem(textRow(&list, name, textCell));
}

// The height of the current row's highlight bar as the list paints it, at the list's right.
int litHeight(ZListBox &list)
{
    // Samples one column, 10 pixels in from the right edge, where short texts do not reach, and
    // counts the pixels whose blue exceeds their red by more than 60. The list must be wider than
    // 10 pixels. Nothing lit gives 0.
    const QImage shown = list.grab().toImage();
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const QColor c = shown.pixelColor(shown.width() - 10, y);
        lit += c.blue() > c.red() + 60 ? 1 : 0;
    }
    return lit;
}

QStringList texts(const ZListBox &list, int textCell = 1)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->getSubItemText(textCell);
    return out;
}

} // namespace

class TestListBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutCells_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("kinds"); // I icon, M text, C check
        QTest::addColumn<bool>("hasCheck");
        // A number next to a letter, before or after it, is a width and adds no cell: "%I%M235%I"
        // has three cells, and "%16I%294M%20M" has three as well.
        QTest::newRow("icon and text") << "%I%M"
                                       << "IM" << false;
        QTest::newRow("widths after letters") << "%I%M235%I"
                                              << "IMI" << false;
        QTest::newRow("check row") << "%C%I%M235%I"
                                   << "CIMI" << true;
        QTest::newRow("widths before letters") << "%16I%294M%20M"
                                               << "IMM" << false;
        QTest::newRow("text with width") << "%M2350"
                                         << "M" << false;
        QTest::newRow("icon width") << "%I24%M"
                                    << "IM" << false;
        QTest::newRow("empty is one text") << ""
                                           << "M" << false;
    }
    void layoutCells()
    {
        QFETCH(QString, layout);
        QFETCH(QString, kinds);
        QFETCH(bool, hasCheck);
        const ZListLayout *parsed = ZListLayout::get(layout);
        QString got;
        // Spells the cells as one string, so a single comparison covers their kinds, their number
        // and their order. Whatever is neither icon nor text is written as C.
        for (const ZListLayout::Cell &cell : parsed->cells)
            got += cell.kind == ZListLayout::Icon   ? 'I'
                   : cell.kind == ZListLayout::Text ? 'M'
                                                    : 'C';
        QCOMPARE(got, kinds);
        QCOMPARE(parsed->hasCheck, hasCheck);
    }

    void insertPositions()
    {
        ZListBox list(QStringLiteral("%I%M"));
        fill(list, {QStringLiteral("b"), QStringLiteral("d")});
        // The rows go from b d to a b d, then c at position 2 gives a b c d. Position 99 and
        // position -1 both append, which puts e and then f at the end.
        list.insertItem(textRow(&list, QStringLiteral("a")), 0);
        list.insertItem(textRow(&list, QStringLiteral("c")), 2);
        list.insertItem(textRow(&list, QStringLiteral("e")), 99); // past the end appends
        list.insertItem(textRow(&list, QStringLiteral("f")), -1);
        QCOMPARE(texts(list), (QStringList{"a", "b", "c", "d", "e", "f"}));
    }

    void currentRow()
    {
        ZListBox list(QStringLiteral("%I%M"));
        QCOMPARE(list.currentItem(), -1);
        list.insertItem(textRow(&list, QStringLiteral("quiet")), -1, false);
        QCOMPARE(list.currentItem(), -1); // no auto-highlight, no current row
        list.insertItem(textRow(&list, QStringLiteral("lit")), -1, true);
        QCOMPARE(list.currentItem(), 1);
        // Asking for the highlight does not take it from a row that already has it: lit stays
        // current and only its index changes, from 1 to 2.
        list.insertItem(textRow(&list, QStringLiteral("top")), 0, true);
        QCOMPARE(list.currentItem(), 2); // the same row, moved down by one
        list.setCurrentItem(-1);
        QCOMPARE(list.currentItem(), -1);
        list.setCurrentItem(2);
        // The rows are top, quiet, lit. Without lit, index 2 is past the end and is clamped to 1,
        // which is quiet.
        list.removeItem(2); // the current row goes: the position stays, clamped
        QCOMPARE(list.currentItem(), 1);
        // Deleting the row object is enough, with no removeItem() before it. Top goes from above
        // the current row, so quiet stays current and its index falls from 1 to 0.
        delete list.item(0); // a row deleted by the program leaves the list
        QCOMPARE(texts(list), QStringList{"quiet"});
        QCOMPARE(list.currentItem(), 0);
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentItem(), -1);
    }

    void keys_data()
    {
        // Presses on a list of four rows whose row 2 is not selectable (a separator row),
        // with the current row after each.
        QTest::addColumn<QList<int>>("presses");
        // Holds one expected index for each press, so both lists of a data row must have the same
        // length. The start is row 0: Down gives 1, the next Down skips 2 and gives 3, and the
        // third has nowhere to go.
        QTest::addColumn<QList<int>>("currentAfter");
        QTest::newRow("down walks over the separator and stops at the last row")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QList<int>{1, 3, 3};
        QTest::newRow("up stops at the first row")
            << QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}
            << QList<int>{0, 1, 0, 0};
        // The Down at the end shows that the list still answers after the keys it ignored.
        QTest::newRow("left, right and digits leave the list alone")
            << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_5, Qt::Key_Down}
            << QList<int>{0, 0, 0, 1};
    }
    void keys()
    {
        QFETCH(QList<int>, presses);
        QFETCH(QList<int>, currentAfter);
        ZListBox list(QStringLiteral("%M"));
        fill(list, {"a", "b", "-", "d"}, 0);
        list.item(2)->setSelectable(false);
        list.show();
        for (int i = 0; i < presses.size(); ++i) {
            // keyClick() hands press and release straight to the list and returns when they are
            // handled, so the index can be read at once, without waiting for the window to become
            // active.
            QTest::keyClick(&list, Qt::Key(presses.at(i)));
            QVERIFY2(list.currentItem() == currentAfter.at(i),
                     qPrintable(QStringLiteral("press %1: current %2, expected %3")
                                    .arg(i)
                                    .arg(list.currentItem())
                                    .arg(currentAfter.at(i))));
        }
    }

    void unhandledKeysReachTheParent()
    {
        QWidget parent;
        auto *list = new ZListBox(QStringLiteral("%M"), &parent);
        fill(*list, {"a"}, 0);
        QList<int> seen;
        // A local class can have no Q_OBJECT, but an event filter needs only the virtual function.
        // It notes presses alone, since a release that also travels up would enter each key twice.
        struct Catcher : QObject {
            QList<int> *seen;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    seen->append(static_cast<QKeyEvent *>(e)->key());
                // False lets the event go on to the parent, so watching changes nothing about its
                // delivery.
                return false;
            }
        } catcher;
        catcher.seen = &seen;
        parent.installEventFilter(&catcher);
        parent.show();
        QTest::keyClick(list, Qt::Key_Left);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Right);
        // Left and Right pass through the list to its parent. Down is missing because the list
        // keeps it, even with a single row and nowhere to move.
        QCOMPARE(seen, (QList<int>{HandsetKey::Left, HandsetKey::Right}));
    }

    void selectKeyEmitsSelected()
    {
        ZListBox list(QStringLiteral("%I%M"));
        fill(list, {"a", "b", "c"});
        QSignalSpy spy(&list, SIGNAL(selected(int)));
        list.show();
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        // The signal carries the row's index counted from 0, so b, reached by one Down from a, is
        // 1.
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        list.clear();
        QTest::keyClick(&list, Qt::Key_Return); // no current row: nothing to select
        QCOMPARE(spy.count(), 1);
    }

    void checkBoxesToggleAndCollect()
    {
        // The list's layout has no check box; check rows bring their own, as a check list does.
        ZListBox list(QStringLiteral("%I24%M"));
        // In this layout cell 0 is the check box, 1 the icon, 2 the text and 3 another icon, so
        // the name goes into cell 2 and is read back from there.
        for (const char *name : {"Music", "notes.txt", "Pictures", "song.mp3"}) {
            auto *row = new ZListBoxItem(&list, QStringLiteral("%C%I%M235%I"));
            row->appendSubItem(2, QString::fromLatin1(name));
            list.insertItem(row);
        }
        QSignalSpy spy(&list, SIGNAL(selected(int)));
        list.show();
        QTest::keyClick(&list, Qt::Key_Return); // Music on
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return); // Pictures on
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return); // song.mp3 on
        QTest::keyClick(&list, Qt::Key_Return); // and off again
        // Every Return emits selected(), also the one that takes a check off: Music, Pictures, and
        // song.mp3 twice make four.
        QCOMPARE(spy.count(), 4);
        QStringList checked;
        // The checked rows come in list order. The song was switched on and off again, so it is
        // not among them.
        for (const ZListBoxItem *row : list.getCheckedItems())
            checked << row->getSubItemText(2);
        QCOMPARE(checked, (QStringList{"Music", "Pictures"}));
        // A check can also be set by index, whatever row is current; notes.txt makes the third
        // beside Music and Pictures.
        list.checkItem(1, true);
        QVERIFY(list.itemChecked(1));
        QCOMPARE(list.getCheckedItems().size(), 3);
    }

    void selectOnARowWithoutCheckBoxChecksNothing()
    {
        // This layout has no check cell, so Return leaves no hidden check that getCheckedItems()
        // would report.
        ZListBox list(QStringLiteral("%I%M"));
        fill(list, {"a"});
        list.show();
        QTest::keyClick(&list, Qt::Key_Return);
        QVERIFY(list.getCheckedItems().isEmpty());
    }

    void reservedDataSurvivesSorting()
    {
        ZListBox list(QStringLiteral("%I%M"));
        const QStringList names = {"delta", "Alpha", "charlie", "bravo"};
        for (int i = 0; i < names.size(); ++i) {
            ZListBoxItem *row = textRow(&list, names.at(i));
            // The low digit records the order of insertion, so each value tells which row it
            // belongs to. The high bits make the values larger than an int can hold, so a signed
            // or narrower store on the way could show.
            row->setReservedData(0xF0000000u + unsigned(i));
            list.insertItem(row);
        }
        list.setCurrentItem(2); // charlie
        list.sort(true);
        QCOMPARE(texts(list), (QStringList{"Alpha", "bravo", "charlie", "delta"}));
        QList<unsigned> data;
        for (int i = 0; i < list.count(); ++i)
            data << list.item(i)->getReservedData();
        // The data must move with the texts: Alpha was inserted as 1, bravo as 3, charlie as 2 and
        // delta as 0.
        QCOMPARE(data, (QList<unsigned>{0xF0000001u, 0xF0000003u, 0xF0000002u, 0xF0000000u}));
        QCOMPARE(list.item(list.currentItem())->getSubItemText(1), QStringLiteral("charlie"));
        list.sort(false);
        QCOMPARE(texts(list), (QStringList{"delta", "charlie", "bravo", "Alpha"}));
    }

    void subItemsKeepPixmapsAndTexts()
    {
        ZListBox list(QStringLiteral("%I%M"));
        QPixmap icon(19, 19);
        icon.fill(Qt::red);
        auto *row = new ZSettingItem(&list, QStringLiteral("%I%M"));
        row->setPixmap(0, icon);
        row->appendSubItem(1, QStringLiteral("kvm -launch 42"), true);
        list.insertItem(row);
        // Replaces the text of a cell that is already filled, in a row already in the list, rather
        // than adding a second one.
        row->setSubItem(1, QStringLiteral("Chess"));
        QCOMPARE(list.item(0)->getSubItemText(1), QStringLiteral("Chess"));
        QCOMPARE(list.item(0)->getPixmap(0).toImage().pixelColor(9, 9), QColor(Qt::red));
        // Asking a text cell for a picture, or a cell that was never filled for a text, gives a
        // null value, so callers need not check the index first.
        QVERIFY(list.item(0)->getPixmap(1).isNull());
        QVERIFY(list.item(0)->getSubItemText(7).isNull());
        // The layout has only cells 0 and 1, yet a text at index 5 is kept and can be read back,
        // and cell 1 is not disturbed.
        row->setSubItem(5, QStringLiteral("past the cells"));
        QCOMPARE(list.item(0)->getSubItemText(5), QStringLiteral("past the cells"));
        QCOMPARE(list.item(0)->getSubItemText(1), QStringLiteral("Chess"));
    }

    // Every row is as tall as the tallest picture of the list needs, whenever the picture came;
    // a row made for the list but never put in it changes nothing.
    void rowsFitTheTallestPicture_data()
    {
        QTest::addColumn<bool>("beforeInsert");
        QTest::addColumn<bool>("afterInsert");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<bool>("taller");
        QTest::newRow("picture, then inserted") << true << false << true << true;
        QTest::newRow("inserted, then picture") << false << true << true << true;
        QTest::newRow("no picture") << false << false << true << false;
        // This row gets its picture at both moments but never joins the list, so the height must
        // stay that of a plain list.
        QTest::newRow("row left out of the list") << true << true << false << false;
    }
    void rowsFitTheTallestPicture()
    {
        QFETCH(bool, beforeInsert);
        QFETCH(bool, afterInsert);
        QFETCH(bool, inserted);
        QFETCH(bool, taller);
        // The measure for a list without pictures: same layout and size, so the expected height
        // follows the font instead of being a fixed number.
        ZListBox plain(QStringLiteral("%I%M"));
        plain.resize(200, 120);
        plain.insertItem(textRow(&plain, QStringLiteral("plain")));
        ZListBox list(QStringLiteral("%I%M"));
        list.resize(200, 120);
        list.insertItem(textRow(&list, QStringLiteral("first")));
        const QPixmap tall(16, 40);
        auto *row = textRow(&list, QStringLiteral("second"));
        if (beforeInsert)
            row->setPixmap(0, tall);
        if (inserted)
            list.insertItem(row);
        if (afterInsert)
            row->setPixmap(0, tall);
        // A row that was never inserted is deleted here, before the checks, so that its going away
        // must not disturb the list either.
        if (!inserted)
            delete row;
        QCOMPARE(list.count(), inserted ? 2 : 1);
        // Without a bar in the plain list the comparison of heights below could pass with 0 on
        // both sides.
        QVERIFY(litHeight(plain) > 0);
        // The lit row is the first one, which has no picture itself; its bar reaches 40 pixels
        // only if the second row's picture sets the height for the whole list.
        if (taller)
            QVERIFY(litHeight(list) >= 40);
        else
            QCOMPARE(litHeight(list), litHeight(plain));
    }

    void fontsPerRegion()
    {
        ZListBox list(QStringLiteral("%I%M%M"));
        QFont all = list.font();
        all.setPixelSize(20);
        QFont bold = all;
        bold.setBold(true);
        list.setItemFont(ZListBox::RegionAll, false, all);
        list.setItemFont(ZListBox::RegionAll, true, all);
        // Replaces one of the two fonts that RegionB got from RegionAll. The font under the other
        // flag must stay as it was, and RegionA must still have its 20 pixels from RegionAll.
        list.setItemFont(ZListBox::RegionB, true, bold);
        QCOMPARE(list.itemFont(ZListBox::RegionA, false).pixelSize(), 20);
        QVERIFY(!list.itemFont(ZListBox::RegionB, false).bold());
        QVERIFY(list.itemFont(ZListBox::RegionB, true).bold());
    }

    void paintsTheVisibleRows()
    {
        ZListBox list(QStringLiteral("%M"));
        list.resize(200, 110);
        fill(list, {"first", "second"}, 0);
        // With the two rows above, this makes 1002 rows, far more than 110 pixels can show, so the
        // last index is 1001 and the list has to scroll to paint it.
        for (int i = 0; i < 1000; ++i)
            list.insertItem(textRow(&list, QStringLiteral("row"), 0));
        list.setCurrentItem(0);
        const QImage top = list.grab().toImage();
        // Making a row current also scrolls it into view; nothing else here moves the list.
        list.setCurrentItem(1001);
        const QImage bottom = list.grab().toImage();
        // The current row is on its highlight bar wherever it is: the first row at the top, the
        // last row at the bottom after scrolling.
        const QColor lit = top.pixelColor(100, 11);
        QVERIFY(lit.blue() > lit.red() + 60);
        // After scrolling, the topmost visible row is an ordinary one, so its strong red shows
        // that the bar did not stay behind at the top.
        QVERIFY(bottom.pixelColor(100, 11).red() > 200);
        // The arithmetic takes a row to be 22 pixels high: 110 holds five whole rows with no rest,
        // so 110 - 0 - 11 gives y 99, the middle of the fifth row, as 11 is the middle of the
        // first.
        QVERIFY(bottom.pixelColor(100, 110 - 110 % 22 - 11).blue() >
                bottom.pixelColor(100, 110 - 110 % 22 - 11).red() + 60);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestListBox)
#include "test_listbox.moc"
