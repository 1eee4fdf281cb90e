/*
 * Checks the player that feeds named keys into the running application, and the key table it
 * depends on. Names are first compared with their Qt keys and with the README's table. Then real
 * windows are shown with a player already waiting, and the tests watch the current row of a list
 * and a counted soft key click to see which keys arrived. The player works from the event loop, so
 * its results are awaited with QTRY checks.
 */
#include "handsettest.h"
#include "platform/handsetkeys.h"

#include "application/zapplication.h"
#include "screenshots/keyplayer.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistbox.h"
#include "widgets/zsoftkey.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

// KeyPlayer is handed a QApplication, while instance() returns the core type; the cast gives null
// if the program was started with a lesser application class.
QApplication *app()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// A window that counts its paintings.
class PaintedWindow : public ZKbMainWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        ZKbMainWidget::paintEvent(event);
    }
};

// Receives the soft key's click. The slot is handed over as a SLOT() string and looked up by name
// at run time, so Q_OBJECT and the slots section are both needed.
class Clicks : public QObject
{
    Q_OBJECT
public:
    int right = 0;
public Q_SLOTS:
    void onRight() { ++right; }
};

} // namespace

class TestKeyPlayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("qtKey");
        QTest::newRow("soft left") << "SoftLeft" << int(Qt::Key_F4);
        QTest::newRow("soft right") << "SoftRight" << int(Qt::Key_F5);
        QTest::newRow("side") << "Side" << int(Qt::Key_F12);
        QTest::newRow("red") << "Red" << int(Qt::Key_F2);
        QTest::newRow("return") << "Return" << int(Qt::Key_Return);
        QTest::newRow("digit") << "7" << int(Qt::Key_7);
        // An unknown name gives 0 rather than an error; playsKeysIntoTheFocusWidget() plays this
        // same name between valid ones.
        QTest::newRow("unknown") << "Jump" << 0;
    }
    void keyNames()
    {
        QFETCH(QString, name);
        QFETCH(int, qtKey);
        QCOMPARE(HandsetKey::qtKeyForName(name), qtKey);
    }

    // The README's Keys table names every key of the table, and the function key for it.
    void readmeListsTheKeyTable()
    {
        QFile readme(QStringLiteral(HANDSET_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype from = text.indexOf(QLatin1String("\n## Keys\n"));
        QVERIFY(from >= 0);
        // Cuts out the Keys section alone: the search for the next heading starts one character
        // on, or it would find this heading again. Of its lines only table rows with a backtick
        // are kept.
        const QStringList rows =
            text.mid(from, text.indexOf(QLatin1String("\n## "), from + 1) - from)
                .split(QLatin1Char('\n'))
                .filter(QRegularExpression(QStringLiteral("^\\|.*`")));
        for (const HandsetKey::Named &key : HandsetKey::all()) {
            const bool digit = key.name.size() == 1 && key.name.at(0).isDigit();
            // The ten digits share one row. Other names are searched with their backticks, so a
            // name that ends another one, as Left ends SoftLeft, does not match the longer name's
            // row.
            const QString shown = digit ? QStringLiteral("`0` to `9`") : '`' + key.name + '`';
            const QStringList row = rows.filter(shown);
            QVERIFY2(row.size() == 1, qPrintable(key.name));
            // The number is the distance from F1 plus one, so Key_F4 gives F4. The word boundaries
            // below keep F1 from matching F12.
            if (key.qtKey >= Qt::Key_F1 && key.qtKey <= Qt::Key_F35) {
                const QString function = QStringLiteral("F%1").arg(key.qtKey - Qt::Key_F1 + 1);
                QVERIFY2(row.first().contains(QRegularExpression("\\b" + function + "\\b")),
                         qPrintable(key.name + " is not on " + function));
            }
        }
    }

    void playsKeysIntoTheFocusWidget()
    {
        ZKbMainWidget window;
        auto *list = new ZListBox(QStringLiteral("%M"), &window);
        for (int i = 0; i < 3; ++i) {
            auto *row = new ZListBoxItem(list);
            row->appendSubItem(0, QString::number(i));
            list->insertItem(row);
        }
        window.setContentWidget(list);
        Clicks clicks;
        auto *keys = new ZSoftKey(nullptr, &window, &clicks);
        keys->setClickedSlot(ZSoftKey::Right, SLOT(onRight()));
        // The player exists before the window is shown, so its first key has to wait for the
        // window.
        std::unique_ptr<KeyPlayer> player(
            new KeyPlayer(app(), {"Down", "Down", "Jump", "SoftRight"}, KeyPlayer::KeepRunning));
        window.show();
        // SoftRight is the last key, so once its click is counted the keys before it have been
        // played and the row can be compared at once. Two Downs lead from row 0 to row 2, and Jump
        // in between stops nothing.
        QTRY_COMPARE(clicks.right, 1);
        QCOMPARE(list->currentItem(), 2);
    }

    // Keys wait while no window takes them: the first window goes away at once and the next
    // comes later than a key is due, and still every key reaches it.
    void waitsForTheScreenToSettle()
    {
        PaintedWindow first;
        first.setContentWidget(new ZListBox(QStringLiteral("%M"), &first));
        ZKbMainWidget next;
        auto *list = new ZListBox(QStringLiteral("%M"), &next);
        for (int i = 0; i < 3; ++i) {
            auto *row = new ZListBoxItem(list);
            row->appendSubItem(0, QString::number(i));
            list->insertItem(row);
        }
        next.setContentWidget(list);
        std::unique_ptr<KeyPlayer> player(
            new KeyPlayer(app(), {"Down", "Down"}, KeyPlayer::KeepRunning));
        first.show();
        // The first window has to be really on screen before it goes, so the player has seen a
        // window come and vanish.
        QTRY_VERIFY(first.paints > 0);
        first.hide();
        // With next as its context the timer is dropped if that window is destroyed first, as when
        // a check above the end of the test fails.
        QTimer::singleShot(600, &next, [&next] { next.show(); });
        // Row 2 is reached from row 0 only if both Downs came here; one lost to the first window's
        // empty list would leave row 1.
        QTRY_COMPARE(list->currentItem(), 2);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestKeyPlayer)
#include "test_keyplayer.moc"
