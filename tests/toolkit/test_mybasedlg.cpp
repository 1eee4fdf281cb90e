/*
 * Runs dialogs with simulated soft keys and checks the code exec() returns, which window gets the
 * next key and how nested event loops unwind. A press goes through the dialog's soft key to
 * accept() or reject(), possibly an override, and the base class then ends the loop that exec() is
 * blocked in. The helper windows append to string lists as they go, so comparing a list proves the
 * order of events as well as the outcome.
 */
#include "handsettest.h"
#include "keydriver.h"

#include "application/zapplication.h"
#include "dialogs/mybasedlg.h"
#include "widgets/zsoftkey.h"

#include <QMetaMethod>
#include <QTest>

#include <memory>

namespace
{

// A dialog as the programs build one: left key "OK" to accept(), right key "Cancel" to reject().
class Dialog : public MyBaseDlg
{
    Q_OBJECT
public:
    Dialog()
    {
        setMainWidgetTitle(QStringLiteral("Dialog"));
        auto *keys = new ZSoftKey(nullptr, this, this);
        keys->setText(ZSoftKey::Left, QStringLiteral("OK"));
        // The slot is named here, in the base constructor, yet a press runs a subclass's accept()
        // because the slot is virtual. SavingDialog and OuterDialog rely on this and set up no
        // keys of their own.
        keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
        keys->setText(ZSoftKey::Right, QStringLiteral("Cancel"));
        keys->setClickedSlot(ZSoftKey::Right, SLOT(reject()));
        setSoftKey(keys);
    }
};

// Saves on acceptance the way the settings dialog does, before and after the base accept().
class SavingDialog : public Dialog
{
    Q_OBJECT
public:
    QStringList saved;
public Q_SLOTS:
    void accept() override
    {
        saved << QStringLiteral("fields");
        MyBaseDlg::accept();
        // The base accept() only asks the loop to end and then returns here, so this entry is
        // added before exec() gives control back to its caller.
        saved << QStringLiteral("file");
    }
};

// Opens a second dialog from its left key and records how each one ended.
class OuterDialog : public Dialog
{
    Q_OBJECT
public:
    // Not owned. It has to be set before the left key is pressed, as accept() writes through it.
    QStringList *log = nullptr;
    QPointer<Dialog> inner;
public Q_SLOTS:
    // Leaves out the base accept(), so this dialog stays open when the inner one ends and still
    // needs its right key to close.
    void accept() override
    {
        inner = new Dialog;
        // Blocks in a second loop while the outer exec() is still waiting further down the stack.
        // The inner result is therefore logged before the outer one.
        const int r = inner->exec();
        *log << QStringLiteral("inner %1").arg(r);
        delete inner;
    }
};

// The program's window: its left soft key runs a dialog (one that runs a second dialog from its
// left key, when nested), its right soft key is logged.
class MainWindow : public ZKbMainWidget
{
    Q_OBJECT
public:
    QStringList log;
    // Read at each press of the left key, so it can be set after construction but before the keys
    // are sent.
    bool nested = false;

    MainWindow()
    {
        setMainWidgetTitle(QStringLiteral("Main"));
        auto *keys = new ZSoftKey(nullptr, this, this);
        keys->setText(ZSoftKey::Left, QStringLiteral("Open"));
        keys->setClickedSlot(ZSoftKey::Left, SLOT(openDialog()));
        keys->setText(ZSoftKey::Right, QStringLiteral("Count"));
        keys->setClickedSlot(ZSoftKey::Right, SLOT(count()));
        setSoftKey(keys);
    }
public Q_SLOTS:
    void openDialog()
    {
        // The dialog has no parent, so this pointer is its sole owner and destroys it after the
        // result has been logged.
        std::unique_ptr<Dialog> dialog;
        if (nested) {
            auto *outer = new OuterDialog;
            outer->log = &log;
            dialog.reset(outer);
        } else {
            dialog = std::make_unique<Dialog>();
        }
        log << QStringLiteral("dialog %1").arg(dialog->exec());
    }
    void count() { log << QStringLiteral("count"); }
};

using KeyDriver::SoftLeft;
using KeyDriver::SoftRight;

} // namespace

using KeyDriver::execWhile;
using KeyDriver::execWithKeys;
using KeyDriver::press;

class TestMyBaseDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction()
    {
        Dialog dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("ZMainWidget"));
        QVERIFY(dlg.isWindow());
        QCOMPARE(dlg.windowModality(), Qt::ApplicationModal);
        QVERIFY(!dlg.isVisible());
        // Its meta-object: the class, its base, and its three slots in order.
        const QMetaObject &meta = MyBaseDlg::staticMetaObject;
        QCOMPARE(meta.className(), "MyBaseDlg");
        QCOMPARE(meta.superClass()->className(), "ZKbMainWidget");
        QStringList slotList;
        // Starting at methodOffset() skips the inherited methods, so a slot added to, removed from
        // or reordered in MyBaseDlg itself changes this list.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            slotList << QString::fromLatin1(meta.method(i).methodSignature());
        QCOMPARE(slotList, (QStringList{"done(int)", "accept()", "reject()"}));
    }

    void softKeyResult_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("left soft key accepts") << SoftLeft << 1;
        QTest::newRow("right soft key rejects") << SoftRight << 0;
    }
    void softKeyResult()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        Dialog dlg;
        const auto run = execWithKeys(&dlg, {key});
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, result);
        QVERIFY(!dlg.isVisible());
    }

    // The window below takes the keys again once a dialog over it has closed.
    void keysReturnToTheWindowBelow_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("log");
        const QString L = "SoftLeft", R = "SoftRight";
        // The first L opens the dialog, the second accepts it (1), and R then reaches the window
        // and logs "count". Had the closed dialog kept the keys, "count" would be missing.
        QTest::newRow("accepted") << false << QStringList{L, L, R}
                                  << QStringList{"dialog 1", "count"};
        QTest::newRow("rejected") << false << QStringList{L, R, R}
                                  << QStringList{"dialog 0", "count"};
        QTest::newRow("run twice")
            << false << QStringList{L, L, L, R, R} << QStringList{"dialog 1", "dialog 0", "count"};
        // L opens the outer dialog, L opens the inner one, L accepts that ("inner 1"), R rejects
        // the outer ("dialog 0") and the last R reaches the window.
        QTest::newRow("dialog run from a dialog")
            << true << QStringList{L, L, L, R, R} << QStringList{"inner 1", "dialog 0", "count"};
    }
    void keysReturnToTheWindowBelow()
    {
        QFETCH(bool, nested);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, log);
        MainWindow window;
        window.nested = nested;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, patienceMs()));
        QVERIFY2(KeyDriver::pressAll(keys), "a key went to no window");
        QCOMPARE(window.log, log);
    }

    void overridingAcceptHasSavedWhenExecReturns()
    {
        SavingDialog dlg;
        QCOMPARE(execWithKeys(&dlg, {SoftLeft}).result, 1);
        QCOMPARE(dlg.saved, (QStringList{QStringLiteral("fields"), QStringLiteral("file")}));
    }

    void execResetsTheCode()
    {
        Dialog dlg;
        // Leaves 1 behind as the result, so a 0 from the second run cannot be a leftover.
        QCOMPARE(execWithKeys(&dlg, {SoftLeft}).result, 1);
        // Something other than done() ends the second run: the code is the fresh 0.
        QTimer::singleShot(0, [] { ZApplication::instance()->exit_loop(); });
        QCOMPARE(dlg.exec(), 0);
    }

    void doneOnADialogNeverRunLeavesTheLoopAlone()
    {
        Dialog outer;
        Dialog fresh;
        fresh.show();
        // The result 0 alone would not tell a rejection from a loop that ended early, since the
        // code starts at 0. This flag shows that the outer dialog was still taking keys.
        bool rightPressed = false;
        connect(outer.getSoftKey(), &ZSoftKey::rightClicked, this, [&] { rightPressed = true; });
        const auto run = execWhile(&outer, [&] {
            // The dialog is shown but not run, so it has no loop of its own. If done() ended the
            // innermost loop regardless, it would stop the outer dialog's.
            fresh.done(1);
            QVERIFY(outer.isVisible());
            press(SoftRight);
        });
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 0);
        QVERIFY(rightPressed);
        QVERIFY(!fresh.isVisible());
    }

    void nestedDialogsUnwindInOrder()
    {
        QStringList log;
        OuterDialog outer;
        outer.log = &log;
        const auto run = execWithKeys(&outer, {SoftLeft, SoftLeft, SoftRight});
        QVERIFY(run.closedInTime);
        log << QStringLiteral("outer %1").arg(run.result);
        QCOMPARE(log, (QStringList{QStringLiteral("inner 1"), QStringLiteral("outer 0")}));
    }

    // Last: quitting ends every loop of the application.
    void mainWidgetDialogQuitsTheApplication()
    {
        Dialog dlg;
        ZApplication::instance()->setMainWidget(&dlg);
        // Neither outcome gives -1, so it would show that exec() had not returned.
        int execResult = -1;
        // The dialog has to start from inside the application's loop, which begins further down,
        // so that closing it has a loop to quit.
        QTimer::singleShot(0, [&] { execResult = dlg.exec(); });
        KeyDriver::Player keys({SoftLeft});
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Exit code 42 tells a timeout from the normal 0.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(execResult, 1);
        // The dialog is about to go out of scope, and the application must not keep a pointer to
        // it.
        ZApplication::instance()->setMainWidget(nullptr);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestMyBaseDlg)
#include "test_mybasedlg.moc"
