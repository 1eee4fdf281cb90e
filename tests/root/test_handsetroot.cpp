#include "handsetroot.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

static void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

static QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestHandsetRoot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mapping_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset root") << QByteArray() << "/mmc/mmca1"
                                    << "/mmc/mmca1";
        QTest::newRow("root") << QByteArray("/tmp/r") << "/mmc/mmca1"
                              << "/tmp/r/mmc/mmca1";
        QTest::newRow("relative") << QByteArray("/tmp/r") << "conf.ini"
                                  << "conf.ini";
    }
    void mapping()
    {
        QFETCH(QByteArray, root);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        qputenv("EZX_ROOT", root);
        QCOMPARE(handsetPath(path), expected);
    }

    void configFiles()
    {
        QTemporaryDir fixture, real;
        const QString realOnly = real.filePath("real.cfg");
        writeFile(realOnly, "[G]\nK = real\n");
        const QString handsetFile = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";
        QVERIFY(QDir().mkpath(fixture.filePath("ezxlocal/download/appwrite/setup")));
        writeFile(fixture.path() + handsetFile, "[G]\nK = fixture\n");
        qputenv("EZX_ROOT", fixture.path().toLocal8Bit());

        ZConfig outside(realOnly, false);
        QCOMPARE(outside.readEntry("G", "K", "missing"), "missing");
        outside.writeEntry("G", "K", "changed");
        QVERIFY(!outside.flush());
        QCOMPARE(fileBytes(realOnly), "[G]\nK = real\n");

        ZConfig inside(handsetFile, false);
        QCOMPARE(inside.readEntry("G", "K", "missing"), "fixture");
        inside.writeEntry("G", "K", "changed");
        QVERIFY(inside.flush());
        QCOMPARE(fileBytes(fixture.path() + handsetFile), "[G]\nK = changed\n");
        qputenv("EZX_ROOT", "");
    }
};

QTEST_GUILESS_MAIN(TestHandsetRoot)
#include "test_handsetroot.moc"
