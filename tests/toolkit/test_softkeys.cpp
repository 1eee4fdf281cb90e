/*
 * Drives the toolkit's windows with key events and checks which slots run, what the soft-key bar
 * reads, which widget has the focus and where things lie on the 320 by 240 screen. MenuScreen
 * builds the window, list, bar and menus that the menu tests share, and its press() sends a key to
 * whichever widget has the focus at that moment. Slots report to a Recorder, whose list of names
 * is compared with the expected one. The two table-driven tests take their rows from the _data
 * function of the same name, which Qt Test runs first. Each test builds its own windows, so none
 * depends on another's state.
 */
#include "handsettest.h"
#include "platform/handsetkeys.h"

#include "application/zapplication.h"
#include "look/zglobal.h"
#include "look/zlook.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Records which of its slots ran, in order.
class Recorder : public QObject
{
    Q_OBJECT
public:
    // One entry per call, so a slot that ran twice or in the wrong order fails the comparison as
    // surely as one that did not run.
    QStringList calls;
public Q_SLOTS:
    void left() { calls << QStringLiteral("left"); }
    void right() { calls << QStringLiteral("right"); }
    void show() { calls << QStringLiteral("show"); }
    void kill() { calls << QStringLiteral("kill"); }
    void rename() { calls << QStringLiteral("rename"); }
    void copy() { calls << QStringLiteral("copy"); }
};

// A window that, like the file manager's, takes every key itself and passes none on.
class GreedyWindow : public ZKbMainWidget
{
public:
    GreedyWindow() : ZKbMainWidget(3, nullptr, "greedy") {}
    QList<int> keys;

protected:
    // Neither calls the base class nor ignores the event, so Qt takes the key as handled and
    // offers it to no parent.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

// A window with a list, and a soft-key bar whose left key opens a menu of three items
// (Show, a separator, a sub-menu "Manage" with Rename and Copy, Kill).
struct MenuScreen {
    // Declared first because the initializers below take its address, and members are initialized
    // in order of declaration. The widgets made with new are its children and go with it.
    ZKbMainWidget window{3, nullptr, "ZMainWidget", 1};
    Recorder recorder;
    ZListBox *list = new ZListBox(QStringLiteral("%I%M"), &window);
    ZSoftKey *keys = new ZSoftKey("CST_2", &window, &recorder);
    ZOptionsMenu *menu = new ZOptionsMenu(ZGlobal::getContentR(false), &window);
    // Also a child of the window; it becomes a sub-menu only when the constructor hands it to an
    // item of menu.
    ZOptionsMenu *manage = new ZOptionsMenu(ZGlobal::getContentR(false), &window);

    MenuScreen()
    {
        auto *row = new ZListBoxItem(list);
        // The list's format has an icon cell and a text cell; the text goes in cell 1 and the icon
        // cell 0 stays unset.
        row->appendSubItem(1, QStringLiteral("row"));
        list->insertItem(row);
        window.setContentWidget(list);
        manage->insertItem(QStringLiteral("Rename"), nullptr, &recorder, SLOT(rename()));
        manage->insertItem(QStringLiteral("Copy"), nullptr, &recorder, SLOT(copy()));
        // Inserted out of order: the positions decide the order.
        menu->insertItem(QStringLiteral("Kill"), nullptr, &recorder, SLOT(kill()), true, 3, 3);
        // The last two numbers are the item's id and its position. They are equal here, but other
        // tests use them apart: ids 10 to 12 find the icon items, and id 4 at position 0 puts an
        // item first.
        menu->insertItem(QStringLiteral("Show"), nullptr, &recorder, SLOT(show()), true, 0, 0);
        menu->insertSeparator(1, 1);
        // Takes a menu where the other items take an icon, and no slot: choosing it opens manage
        // instead of calling anything.
        menu->insertItem(QStringLiteral("Manage"), manage, nullptr, true, 2, 2);
        keys->setText(ZSoftKey::Left, QStringLiteral("Menu"));
        keys->setText(ZSoftKey::Right, QStringLiteral("Exit"));
        // Names no receiver, so the slot is looked up on the recorder given to the bar's
        // constructor. The form with a receiver, used further down, overrides that.
        keys->setClickedSlot(ZSoftKey::Right, SLOT(right()));
        keys->setOptMenu(ZSoftKey::Left, menu);
        keys->setTextForOptMenuHide(QStringLiteral("Menu"));
        // The bar shows these two texts while the menu is open. When it closes, the left key reads
        // the text set for hiding and the right key gets its own "Exit" back.
        keys->setTextForOptMenuShow(QStringLiteral("Select"), QStringLiteral("Cancel"));
        window.show();
    }
    // QWidget::focusWidget() gives the child that last took the focus in this window even when the
    // window is not active, so the tests do not depend on activation. Before any child has taken
    // it the window itself stands in. The cast drops the const that this method puts on window,
    // since a key click needs a widget it can change.
    QWidget *focus() const
    {
        return window.focusWidget() ? window.focusWidget() : (QWidget *)&window;
    }
    // Asks for the focus afresh at every press: once F4 has opened the menu, the next key has to
    // go to the menu and not to the list that had the focus before.
    void press(int key) { QTest::keyClick(focus(), Qt::Key(key)); }
};

} // namespace

class TestSoftKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screenLayout()
    {
        // The expected rectangles add up to the screen: 22 pixels for the title, 194 for the
        // content and 24 for the bar make 240, so the content starts at 22 and the bar at 22 + 194
        // = 216.
        ZKbMainWidget window(3, nullptr, "ZMainWidget", 1);
        auto *content = new QWidget;
        window.setContentWidget(content);
        auto *keys = new ZSoftKey(nullptr, &window, &window);
        window.setSoftKey(keys);
        window.show();
        QCOMPARE(window.size(), QSize(320, 240));
        QCOMPARE(window.geometry().topLeft(), ZGlobal::origin());
        QCOMPARE(content->geometry(), QRect(0, 22, 320, 194));
        QCOMPARE(keys->geometry(), QRect(0, 216, 320, 24));
        // The screen rectangles, mapped into the window, are where the window puts things.
        QCOMPARE(QRect(window.mapFromGlobal(ZGlobal::getContentR(false).topLeft()),
                       ZGlobal::getContentR(false).size()),
                 content->geometry());
        // ZGlobal gives rectangles in screen coordinates while pos() is relative to the window,
        // hence the mapping; without it the two agree only for a window at the screen's origin.
        QCOMPARE(window.mapFromGlobal(ZGlobal::getCstR().topLeft()), keys->pos());
        // QRect::bottom() is the last row inside the rectangle, so the row after it, one further
        // down, is where the next area begins with no gap or overlap.
        QCOMPARE(ZGlobal::getSubContentR().top(), ZGlobal::getAIAR().bottom() + 1);
        // With both arguments true the bar goes as well and the content gets all 240 rows, title
        // area included. Leaving the mode must bring the bar back without another setSoftKey().
        window.setFullScreenMode(true, true);
        QCOMPARE(content->geometry(), QRect(0, 0, 320, 240));
        QVERIFY(!keys->isVisible());
        window.setFullScreenMode(false);
        QVERIFY(keys->isVisible());
    }

    void softKeysByKey_data()
    {
        // Each row: the presses, then the slots called, whether the menu is open and the
        // left and right texts shown afterwards.
        QTest::addColumn<QList<int>>("presses");
        // The names come in the order the slots ran; an empty list means that no press may have
        // reached a slot.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("menuOpen");
        QTest::addColumn<QString>("leftText");
        QTest::addColumn<QString>("rightText");
        QTest::newRow("right key clicks")
            << QList<int>{Qt::Key_F5} << QStringList{"right"} << false << "Menu"
            << "Exit";
        QTest::newRow("left key opens the menu")
            << QList<int>{Qt::Key_F4} << QStringList{} << true << "Select"
            << "Cancel";
        // The first F4 opens the menu with Show current, and the second, now labelled Select,
        // chooses it. Choosing closes the menu, so the bar's own texts are back.
        QTest::newRow("left key chooses the first item")
            << QList<int>{Qt::Key_F4, Qt::Key_F4} << QStringList{"show"} << false << "Menu"
            << "Exit";
        // F4 opens on Show, Down passes over the separator to Manage, Right opens it on Rename,
        // Down goes to Copy and Return chooses that. Choosing in the sub-menu closes both menus.
        QTest::newRow("down skips the separator, right opens the sub-menu")
            << QList<int>{Qt::Key_F4, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}
            << QStringList{"copy"} << false << "Menu"
            << "Exit";
        // Return opens Manage and Left closes it again with Manage still current in the menu, so
        // Down reaches Kill and F4 chooses it. If Left had closed the whole menu, the last F4
        // would merely have opened it again.
        QTest::newRow("left closes the sub-menu only")
            << QList<int>{Qt::Key_F4,   Qt::Key_Down, Qt::Key_Return,
                          Qt::Key_Left, Qt::Key_Down, Qt::Key_F4}
            << QStringList{"kill"} << false << "Menu"
            << "Exit";
        QTest::newRow("right soft key backs out of the sub-menu, then the menu")
            << QList<int>{Qt::Key_F4, Qt::Key_Down, Qt::Key_Return, Qt::Key_F5} << QStringList{}
            << true << "Select"
            << "Cancel";
        // The first F5 is Cancel and must not count as a click on the bar's right key; only the
        // second, with the menu gone, calls right().
        QTest::newRow("menu closed by the right soft key, then the right key clicks")
            << QList<int>{Qt::Key_F4, Qt::Key_F5, Qt::Key_F5} << QStringList{"right"} << false
            << "Menu"
            << "Exit";
        // If Up wrapped round, the current item would be Kill and Return would record "kill".
        QTest::newRow("up stops at the first item")
            << QList<int>{Qt::Key_F4, Qt::Key_Up, Qt::Key_Return} << QStringList{"show"} << false
            << "Menu"
            << "Exit";
    }
    void softKeysByKey()
    {
        QFETCH(QList<int>, presses);
        QFETCH(QStringList, calls);
        QFETCH(bool, menuOpen);
        QFETCH(QString, leftText);
        QFETCH(QString, rightText);
        // Built anew for each row, so calls and the current menu item start clean every time.
        MenuScreen screen;
        for (int key : presses)
            screen.press(key);
        QCOMPARE(screen.recorder.calls, calls);
        QCOMPARE(screen.menu->isOpen(), menuOpen);
        QCOMPARE(screen.keys->text(ZSoftKey::Left), leftText);
        QCOMPARE(screen.keys->text(ZSoftKey::Right), rightText);
        if (!menuOpen)
            QCOMPARE(screen.window.focusWidget(), screen.list); // the list has the keys again
    }

    void menuItemsAndClear()
    {
        MenuScreen screen;
        // The separator counts as an entry: Show, separator, Manage and Kill make 4. Rename and
        // Copy belong to manage and are not counted here.
        QCOMPARE(screen.menu->count(), 4);
        QCOMPARE(screen.menu->text(3), QStringLiteral("Kill"));
        screen.menu->clear();
        QCOMPARE(screen.menu->count(), 0);
        screen.press(Qt::Key_F4);
        screen.press(Qt::Key_F4); // an empty menu chooses nothing
        QVERIFY(screen.recorder.calls.isEmpty());
    }

    // Icons given as files are read when the menu opens: its first paint shows every one of
    // them, and an item whose file is missing shows none.
    void iconFilesShowWhenTheMenuFirstOpens()
    {
        MenuScreen screen;
        QTemporaryDir folder;
        const QList<QColor> colours = {Qt::red, Qt::darkGreen};
        // Each picture is one solid colour, so a single pixel from the middle of an icon is enough
        // to tell which file was drawn.
        for (int i = 0; i < colours.size(); ++i) {
            QImage picture(12, 12, QImage::Format_ARGB32);
            picture.fill(colours[i]);
            QVERIFY(picture.save(folder.filePath(QString::number(i) + ".png")));
            // Ids 10 and 11 keep clear of 0 to 3, which MenuScreen has used. No position is given,
            // as the rows are found by id through itemRect().
            screen.menu->insertItem(QString::number(i),
                                    folder.filePath(QString::number(i) + ".png"), &screen.recorder,
                                    SLOT(show()), true, 10 + i);
        }
        screen.menu->insertItem(QStringLiteral("none"), folder.filePath("missing.png"),
                                &screen.recorder, SLOT(show()), true, 12);
        screen.press(Qt::Key_F4);
        QVERIFY(screen.menu->isOpen());
        const QImage shown = screen.menu->grab().toImage();
        // Takes the pixel at the middle of the item's icon cell: past the row's left edge and the
        // margin, then half a cell across, at mid height. itemRect() is in the menu's coordinates,
        // which match the grabbed image pixel for pixel at a device pixel ratio of 1.
        const auto iconPixel = [&](int id) {
            const QRect row = screen.menu->itemRect(id);
            return shown.pixelColor(row.left() + ZLook::Margin + ZLook::IconCell / 2,
                                    row.center().y());
        };
        for (int i = 0; i < colours.size(); ++i) {
            QCOMPARE(iconPixel(10 + i), colours[i]);
            QCOMPARE(screen.menu->icon(10 + i).size(), QSize(12, 12));
        }
        QVERIFY(screen.menu->icon(12).isNull());
        // The cell of the item without a picture must show neither colour, which would betray an
        // icon taken over from a neighbouring row.
        QVERIFY(!colours.contains(iconPixel(12)));
    }

    void detachedMenuLetsTheKeyClick()
    {
        MenuScreen screen;
        // The slot is set while the menu is still attached and has to survive the detaching: with
        // the menu gone, the same F4 calls left() and the text stays "Menu" instead of turning to
        // "Select".
        screen.keys->setClickedSlot(ZSoftKey::Left, &screen.recorder, SLOT(left()));
        screen.keys->setOptMenu(ZSoftKey::Left, nullptr);
        screen.press(Qt::Key_F4);
        QCOMPARE(screen.recorder.calls, QStringList{"left"});
        QCOMPARE(screen.keys->text(ZSoftKey::Left), QStringLiteral("Menu"));
    }

    // A function takes the place of a slot's name: it replaces what the key did before, and a
    // menu item whose context is gone does nothing.
    void functionsInPlaceOfSlotNames()
    {
        MenuScreen screen;
        QStringList calls;
        // The function replaces SLOT(right()) set by MenuScreen. Were it added beside the old
        // slot, "right" would turn up in the recorder, which must be empty at the end.
        screen.keys->setClickedSlot(ZSoftKey::Right, &screen.recorder,
                                    [&calls] { calls << QStringLiteral("right function"); });
        // Has no parent, so the test alone decides when it dies.
        auto *context = new QObject;
        // Id 4 at position 0 puts the item ahead of Show, so opening the menu and pressing F4
        // again chooses it without moving.
        screen.menu->insertItem(
            QStringLiteral("Function"), nullptr, context,
            [&calls] { calls << QStringLiteral("item function"); }, true, 4, 0);
        screen.press(Qt::Key_F5);
        screen.press(Qt::Key_F4);
        screen.press(Qt::Key_F4);
        QCOMPARE(calls, (QStringList{"right function", "item function"}));
        delete context;
        // The item is still first in the menu after its context has gone. Choosing it must neither
        // add to calls, which stays at 2, nor fall through to Show, which would leave "show" in
        // the recorder.
        screen.press(Qt::Key_F4);
        screen.press(Qt::Key_F4);
        QCOMPARE(calls.size(), 2);
        QVERIFY(screen.recorder.calls.isEmpty()); // the slot the function replaced never ran
    }

    void softKeysReachAWindowThatTakesEveryKey()
    {
        GreedyWindow window;
        Recorder recorder;
        // The bar is a child of the window and is not passed to setSoftKey(), yet it must get its
        // key before the window's keyPressEvent() does.
        auto *keys = new ZSoftKey(nullptr, &window, &recorder);
        keys->setClickedSlot(ZSoftKey::Left, SLOT(left()));
        window.show();
        QTest::keyClick(&window, Qt::Key_Left);
        QTest::keyClick(&window, Qt::Key_F4);
        // The window sees the arrow key but not F4, which the bar has used up.
        QCOMPARE(window.keys, QList<int>{HandsetKey::Left});
        QCOMPARE(recorder.calls, QStringList{"left"});
    }

    void barBuiltInsideTheContentTakesTheBottomEdge()
    {
        ZKbMainWidget window(3, nullptr, "Corvid");
        auto *form = new QWidget(&window);
        window.setContentWidget(form);
        Recorder recorder;
        // The bar's parent is the form, not the window, and nothing calls setSoftKey(): the window
        // has to find the bar by itself for getSoftKey() to return it.
        auto *keys = new ZSoftKey("CST_2A", form, &window);
        keys->setClickedSlot(ZSoftKey::Right, &recorder, SLOT(right()));
        window.show();
        QCOMPARE(window.getSoftKey(), keys);
        // mapTo() is needed because pos() would be relative to the form. A bar 24 high on the
        // bottom edge starts at 240 - 24 = 216.
        QCOMPARE(keys->mapTo(&window, QPoint(0, 0)), QPoint(0, 216));
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(recorder.calls, QStringList{"right"});
    }

    void tabsByKey_data()
    {
        QTest::addColumn<bool>("stopOnRepeat");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QList<int>>("presses");
        // Entry i is the page expected after press i, so both lists must have the same length.
        QTest::addColumn<QList<int>>("pageAfter");
        QTest::newRow("right steps and wraps")
            << true << false << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << QList<int>{1, 2, 0};
        QTest::newRow("left wraps to the last page")
            << true << false << QList<int>{Qt::Key_Left, Qt::Key_Left} << QList<int>{2, 1};
        // From page 0 the first press and the first repeat reach pages 1 and 2; the second repeat
        // would wrap to 0 but is held at 2.
        QTest::newRow("a held key stops at the last page")
            << true << true << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << QList<int>{1, 2, 2};
        QTest::newRow("a held key goes round when asked")
            << false << true << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << QList<int>{1, 2, 0};
        QTest::newRow("up and down stay in the list")
            << true << false << QList<int>{Qt::Key_Down, Qt::Key_Up} << QList<int>{0, 0};
    }
    void tabsByKey()
    {
        QFETCH(bool, stopOnRepeat);
        QFETCH(bool, repeat);
        QFETCH(QList<int>, presses);
        QFETCH(QList<int>, pageAfter);
        ZKbMainWidget window;
        auto *tabs = new ZNavTabWidget(&window);
        tabs->stopNextWhenKeyRepeat(stopOnRepeat);
        QList<ZListBox *> lists;
        for (int i = 0; i < 3; ++i) {
            // One list per page, each with a single row, so that the focus can be checked to
            // follow the page.
            lists << new ZListBox(QStringLiteral("%M"), tabs);
            auto *row = new ZListBoxItem(lists.last());
            row->appendSubItem(0, QString::number(i));
            lists.last()->insertItem(row);
            QCOMPARE(tabs->addTab(lists.last(), QPixmap(), QString::number(i)), i);
        }
        window.setContentWidget(tabs);
        // Made after the tabs are added, so signals sent while adding them would not be counted.
        // The comparison at the end expects none from showing the window either.
        QSignalSpy changed(tabs, SIGNAL(currentChanged(QWidget *)));
        window.show();
        QCOMPARE(tabs->currentPageIndex(), 0);
        QCOMPARE(window.focusWidget(), lists.at(0));
        int changes = 0;
        for (int i = 0; i < presses.size(); ++i) {
            const int before = tabs->currentPageIndex();
            // After the first press a held key arrives as repeats.
            QKeyEvent press(QEvent::KeyPress, presses.at(i), Qt::NoModifier, QString(),
                            repeat && i > 0);
            // sendEvent() delivers the key before it returns, so the page can be checked at once.
            // The receiver is looked up each time because the focus moves to another list with the
            // page.
            QApplication::sendEvent(window.focusWidget(), &press);
            QCOMPARE(tabs->currentPageIndex(), pageAfter.at(i));
            if (pageAfter.at(i) != before) {
                ++changes;
                // The signal must carry the new page's widget, not the one just left.
                QCOMPARE(changed.last().at(0).value<QWidget *>(), lists.at(pageAfter.at(i)));
            }
            QCOMPARE(window.focusWidget(), lists.at(pageAfter.at(i)));
        }
        // Catches signals sent without a page change: the held key that stops at the last page
        // makes three presses but only two changes.
        QCOMPARE(changed.count(), changes);
    }
};

// The moc output included below is needed because Recorder and TestSoftKeys declare Q_OBJECT in a
// source file and not in a header.
HANDSET_TEST_MAIN(ZApplication, TestSoftKeys)
#include "test_softkeys.moc"
