// The cursor of lists and menus, and the scroll thumb that lists, menus and panels share.
#include "handsettest.h"

#include "application/zapplication.h"
#include "look/zlook.h"
#include "widgets/listcursor.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zsoftkey.h"

#include <QTest>

#include <functional>
#include <memory>

namespace
{

// The thumb and its track at the right edge of a picture: the rows of the track, and of the
// thumb on it.
struct Thumb {
    int trackTop = -1, trackBottom = -1, top = -1, bottom = -1;
    int length() const { return bottom - top + 1; }
};

// Measured down the right-most column near the right edge that holds thumb colour.
Thumb thumbIn(const QImage &image)
{
    Thumb found;
    int column = -1;
    for (int x = image.width() - 1; x >= image.width() - 8 && column < 0; --x) {
        for (int y = 0; y < image.height() && column < 0; ++y) {
            if (image.pixelColor(x, y) == ZLook::dimText())
                column = x;
        }
    }
    for (int y = 0; column >= 0 && y < image.height(); ++y) {
        const QColor c = image.pixelColor(column, y);
        if (c == ZLook::dimText() || c == ZLook::line()) {
            if (found.trackTop < 0)
                found.trackTop = y;
            found.trackBottom = y;
        }
        if (c == ZLook::dimText()) {
            if (found.top < 0)
                found.top = y;
            found.bottom = y;
        }
    }
    return found;
}

// A screen with the widget as content, shown, its keys going where a user's would.
struct Screen {
    explicit Screen(const std::function<QWidget *(ZKbMainWidget *)> &content)
        : window(new ZKbMainWidget)
    {
        keys = new ZSoftKey("CST_2", window.get(), window.get());
        window->setSoftKey(keys);
        shown = content(window.get());
        window->setContentWidget(shown);
        window->show();
    }
    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
    }
    std::unique_ptr<ZKbMainWidget> window;
    ZSoftKey *keys;
    QWidget *shown;
};

using Content = std::function<QWidget *(ZKbMainWidget *)>;

struct Case {
    Content content;                         // the screen's content
    std::function<QWidget *(Screen &)> open; // what shows the thumb, once open
    std::function<void(Screen &)> toEnd;     // keys that bring the view to its end
    double visibleShare;                     // the part of the content in view
};

QWidget *listOf(int rows, ZKbMainWidget *window)
{
    auto *list = new ZListBox(QStringLiteral("%M"), window);
    for (int i = 0; i < rows; ++i) {
        auto *item = new ZListBoxItem(list);
        item->appendSubItem(0, QString::number(i));
        list->insertItem(item);
    }
    return list;
}

QWidget *menuOf(int items, Screen &screen)
{
    auto *menu = new ZOptionsMenu(QRect(0, 0, 320, 240), screen.keys);
    for (int i = 0; i < items; ++i)
        menu->insertItem(QString::number(i), nullptr, nullptr, nullptr);
    screen.keys->setOptMenu(ZSoftKey::Left, menu);
    screen.press(Qt::Key_F4);
    return menu;
}

QWidget *panelOf(int height, ZKbMainWidget *window)
{
    auto *panel = new ZScrollPanel(window);
    auto *label = new ZLabel(QStringLiteral("bottom"));
    panel->addChild(label, 0, height - label->height());
    return panel;
}

QWidget *content(Screen &screen)
{
    return screen.shown;
}

// Down to the last of so many rows or items; lists and menus stop there.
std::function<void(Screen &)> downTo(int last)
{
    return [last](Screen &screen) { screen.press(Qt::Key_Down, last); };
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestScrolling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cursorMoves_data()
    {
        // rows: '+' a row that can be chosen, '.' one that cannot (a separator, a disabled item)
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("down from no row: the first") << "+++" << -1 << 1 << 0;
        QTest::newRow("up from no row: the last") << "+++" << -1 << -1 << 2;
        QTest::newRow("down from the last stays") << "+++" << 2 << 1 << 2;
        QTest::newRow("up from the first stays") << "+++" << 0 << -1 << 0;
        QTest::newRow("over a row that cannot be chosen") << "+.+" << 0 << 1 << 2;
        QTest::newRow("from no row over the first") << "..+" << -1 << 1 << 2;
        QTest::newRow("nothing to choose below") << "+.." << 0 << 1 << 0;
        QTest::newRow("nothing to choose above") << "..+" << 2 << -1 << 2;
        QTest::newRow("only the current row") << ".+." << 1 << -1 << 1;
        QTest::newRow("nothing to choose") << "..." << -1 << 1 << -1;
        QTest::newRow("no rows") << "" << -1 << -1 << -1;
    }
    void cursorMoves()
    {
        QFETCH(QString, rows);
        QFETCH(int, current);
        QFETCH(int, step);
        QFETCH(int, expected);
        const auto selectable = [&](int row) { return rows.at(row) == QLatin1Char('+'); };
        QCOMPARE(ListCursor::moved(current, step, int(rows.size()), selectable), expected);
    }

    void thumbShowsWhereTheViewIs_data()
    {
        QTest::addColumn<Case>("scrolling");
        // A screen's content is 240 - 22 - 24 = 194 pixels high.
        QTest::newRow("list of 40 rows, 8 in view")
            << Case{[](ZKbMainWidget *w) { return listOf(40, w); }, content, downTo(39), 8.0 / 40};
        // The menu rises from the soft-key bar to below the title: 240 - 25 - 24 = 191 pixels
        // for 15 rows of 22 and its frame of 3 above and below (too many to fit in lower rows).
        QTest::newRow("menu of 15 items")
            << Case{[](ZKbMainWidget *w) { return listOf(1, w); },
                    [](Screen &s) { return menuOf(15, s); }, downTo(14), 191.0 / (15 * 22 + 6)};
        QTest::newRow("panel of 600 pixels")
            << Case{[](ZKbMainWidget *w) { return panelOf(600, w); }, content,
                    [](Screen &s) { s.press(Qt::Key_Down, 40); }, 194.0 / 600};
    }
    void thumbShowsWhereTheViewIs()
    {
        QFETCH(Case, scrolling);
        Screen screen(scrolling.content);
        QVERIFY(QTest::qWaitForWindowExposed(screen.window.get(), patienceMs()));
        QWidget *scrolled = scrolling.open(screen);
        QVERIFY(scrolled && scrolled->isVisible());

        const Thumb atStart = thumbIn(scrolled->grab().toImage());
        QVERIFY2(atStart.top >= 0, "no thumb");
        QVERIFY(atStart.top - atStart.trackTop <= 1);
        // The rounded ends of the track and of the thumb each blend two rows into what is below.
        const int blended = 4;
        const int track = atStart.trackBottom - atStart.trackTop + 1 + blended;
        const double expected = track * scrolling.visibleShare - blended;
        QVERIFY2(qAbs(atStart.length() - expected) <= 2,
                 qPrintable(QStringLiteral("thumb %1 of %2").arg(atStart.length()).arg(track)));

        scrolling.toEnd(screen);
        const Thumb atEnd = thumbIn(scrolled->grab().toImage());
        QVERIFY(atEnd.trackBottom - atEnd.bottom <= 1);
        QCOMPARE(atEnd.trackTop, atStart.trackTop);
        QVERIFY(qAbs(atEnd.length() - atStart.length()) <= 1);
    }

    void noThumbWhenAllIsInView()
    {
        Screen screen([](ZKbMainWidget *w) { return listOf(8, w); });
        QVERIFY(QTest::qWaitForWindowExposed(screen.window.get(), patienceMs()));
        QCOMPARE(thumbIn(screen.shown->grab().toImage()).top, -1);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestScrolling)
#include "test_scrolling.moc"
