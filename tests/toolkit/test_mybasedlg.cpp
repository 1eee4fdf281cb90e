#include "handsettest.h"
#include "keyscript.h"

#include "mybasedlg.h"
#include "zapplication.h"
#include "zsoftkey.h"

#include <QMetaMethod>
#include <QTest>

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
        saved << QStringLiteral("file");
    }
};

// Opens a second dialog from its left key and records how each one ended.
class OuterDialog : public Dialog
{
    Q_OBJECT
public:
    QStringList *log = nullptr;
    QPointer<Dialog> inner;
public Q_SLOTS:
    void accept() override
    {
        inner = new Dialog;
        const int r = inner->exec();
        *log << QStringLiteral("inner %1").arg(r);
        delete inner;
    }
};

QWidget *modal()
{
    return QApplication::activeModalWidget();
}

} // namespace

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
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            slotList << QString::fromLatin1(meta.method(i).methodSignature());
        QCOMPARE(slotList, (QStringList{"done(int)", "accept()", "reject()"}));
    }

    void softKeyResult_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("left soft key accepts") << int(Qt::Key_F4) << 1;
        QTest::newRow("right soft key rejects") << int(Qt::Key_F5) << 0;
    }
    void softKeyResult()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        Dialog dlg;
        KeyScript script({{modal, key}});
        QCOMPARE(dlg.exec(), result);
        QVERIFY(!dlg.isVisible());
        QVERIFY(script.finished());
    }

    void overridingAcceptHasSavedWhenExecReturns()
    {
        SavingDialog dlg;
        KeyScript script({{modal, Qt::Key_F4}});
        QCOMPARE(dlg.exec(), 1);
        QCOMPARE(dlg.saved, (QStringList{QStringLiteral("fields"), QStringLiteral("file")}));
    }

    void execResetsTheCode()
    {
        Dialog dlg;
        {
            KeyScript script({{modal, Qt::Key_F4}});
            QCOMPARE(dlg.exec(), 1);
        }
        // Something other than done() ends the second run: the code is the fresh 0.
        QTimer::singleShot(0, [] { ZApplication::instance()->exit_loop(); });
        QCOMPARE(dlg.exec(), 0);
    }

    void doneOnADialogNeverRunLeavesTheLoopAlone()
    {
        Dialog outer;
        Dialog fresh;
        fresh.show();
        bool rightPressed = false;
        QTimer::singleShot(0, [&] { fresh.done(1); });
        KeyScript script(
            {{[&]() -> QWidget * { return fresh.isVisible() ? nullptr : &outer; }, Qt::Key_F5}});
        connect(outer.getSoftKey(), &ZSoftKey::rightClicked, this, [&] { rightPressed = true; });
        QCOMPARE(outer.exec(), 0);
        QVERIFY(rightPressed);
        QVERIFY(!fresh.isVisible());
    }

    void nestedDialogsUnwindInOrder()
    {
        QStringList log;
        OuterDialog outer;
        outer.log = &log;
        KeyScript script(
            {{modal, Qt::Key_F4},
             {[&]() -> QWidget * { return outer.inner; }, Qt::Key_F4},
             {[&]() -> QWidget * { return outer.inner ? nullptr : &outer; }, Qt::Key_F5}});
        const int r = outer.exec();
        log << QStringLiteral("outer %1").arg(r);
        QCOMPARE(log, (QStringList{QStringLiteral("inner 1"), QStringLiteral("outer 0")}));
    }

    // Last: quitting ends every loop of the application.
    void mainWidgetDialogQuitsTheApplication()
    {
        Dialog dlg;
        ZApplication::instance()->setMainWidget(&dlg);
        int execResult = -1;
        QTimer::singleShot(0, [&] { execResult = dlg.exec(); });
        KeyScript script({{modal, Qt::Key_F4}});
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(execResult, 1);
        ZApplication::instance()->setMainWidget(nullptr);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestMyBaseDlg)
#include "test_mybasedlg.moc"
