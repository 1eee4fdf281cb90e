#include "handsetroot.h"

#include <QTest>

class TestHandsetRoot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapping_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset root") << QByteArray() << "/mmc/mmca1" << "/mmc/mmca1";
        QTest::newRow("root") << QByteArray("/tmp/r") << "/mmc/mmca1" << "/tmp/r/mmc/mmca1";
        QTest::newRow("relative") << QByteArray("/tmp/r") << "conf.ini" << "conf.ini";
    }
    void mapping()
    {
        QFETCH(QByteArray, root);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        qputenv("EZX_ROOT", root);
        QCOMPARE(handsetPath(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestHandsetRoot)
#include "test_handsetroot.moc"
