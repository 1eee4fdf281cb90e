#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Every test program runs against an empty handset root of its own, made before the
// application object and removed after it, so a test that forgets its fixture finds nothing
// and changes nothing real. A test that needs files makes a FixtureTree (fixturetree.h).
class EmptyHandsetRoot
{
public:
    EmptyHandsetRoot()
    {
        if (!dir.isValid())
            qFatal("cannot make an empty handset root: %s", qPrintable(dir.errorString()));
        qputenv("EZX_ROOT", QFile::encodeName(dir.path()));
    }
    ~EmptyHandsetRoot() { qunsetenv("EZX_ROOT"); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// True when the test runs under an emulator (a cross build's tests under qemu): each emulated
// process runs many times slower, and the kernel shows the emulator in its "/proc" entries
// ("exe" is the emulator; the command line starts with the emulator's).
inline bool underEmulation()
{
    return qEnvironmentVariableIntValue("HANDSET_TEST_EMULATED") == 1;
}

// How long a test waits for what it expects (QTRY_VERIFY, QTRY_COMPARE, keys reaching the
// program) before deciding it went astray: fifteen seconds natively, as a machine loaded by
// parallel builds and tests needs, and fifty under emulation. A wait ends as soon as what it
// waits for holds, so only a failure takes this long.
inline int patienceMs()
{
    return underEmulation() ? 50000 : 15000;
}
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, patienceMs())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, patienceMs())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, patienceMs())

// Skips a test that identifies processes by their "/proc" command lines, which under emulation
// start with the emulator's.
#define SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS()                                               \
    do {                                                                                           \
        if (underEmulation())                                                                      \
            QSKIP("not meaningful under emulation: each process's command line in /proc starts "   \
                  "with the emulator's");                                                          \
    } while (false)

// A connection that could not be made (a misspelt signal or slot, Qt's or the toolkit's menus
// and soft keys) fails the test function it happens in, where otherwise it would only be a
// warning in the log and a key that silently does nothing.
namespace HandsetTestWiring
{
inline QtMessageHandler &testLog()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void failOnWiring(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    testLog()(type, context, message);
    const bool wiring = qstrcmp(context.category, "qt.core.qobject.connect") == 0 ||
                        qstrcmp(context.category, "handset.toolkit.wiring") == 0;
    if (type == QtWarningMsg && wiring && QThread::currentThread() == qApp->thread())
        QTest::qFail(qPrintable(QStringLiteral("a connection failed: ") + message),
                     context.file ? context.file : "", context.line);
}
inline int run(QObject *test, int argc, char **argv)
{
    QTest::qInit(test, argc, argv);
    testLog() = qInstallMessageHandler(failOnWiring);
    const int status = QTest::qRun();
    qInstallMessageHandler(testLog());
    QTest::qCleanup();
    return status;
}
} // namespace HandsetTestWiring

// The test entry: AppClass is QCoreApplication, QApplication or ZApplication (keys then take
// the handset's translation path, as in a program).
#define HANDSET_TEST_MAIN(AppClass, TestClass)                                                     \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        EmptyHandsetRoot emptyRoot;                                                                \
        AppClass app(argc, argv);                                                                  \
        TestClass test;                                                                            \
        return HandsetTestWiring::run(&test, argc, argv);                                          \
    }
