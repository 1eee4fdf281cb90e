#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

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

// The test entry: AppClass is QCoreApplication, QApplication or ZApplication (keys then take
// the handset's translation path, as in a program).
#define HANDSET_TEST_MAIN(AppClass, TestClass)                                                     \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        EmptyHandsetRoot emptyRoot;                                                                \
        AppClass app(argc, argv);                                                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
