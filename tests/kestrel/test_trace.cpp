/*
 * Checks the exact bytes traceLine() prints to standard output: the message in Latin-1 with a
 * newline, framed by separators on request. Each row captures the output of one call and compares
 * it.
 */
#include "core/trace.h"
#include "handsettest.h"
#include "kestreltest.h"

#include <QTest>

class TestTrace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "Get runing proc" << false << false
                               << QByteArray("Get runing proc\n");
        QTest::newRow("framed") << "pidPhone=12" << true << true
                                << separator + "pidPhone=12\n" + separator;
        QTest::newRow("separator before only") << "x" << true << false << separator + "x\n";
        QTest::newRow("separator after only") << "x" << false << true << "x\n" + separator;
        QTest::newRow("empty message is an empty line") << "" << false << false << QByteArray("\n");
        // A null message differs from an empty one: it adds no line of its own between the
        // separators.
        QTest::newRow("null message writes only the separators")
            << QString() << true << true << separator + separator;
        // U+00E9 is the single byte e9 in Latin-1; U+0416 has no place there and becomes a
        // question mark.
        QTest::newRow("Latin-1") << QString::fromUtf8("caf\u00e9 \u0416") << false << false
                                 << QByteArray("caf\xe9 ?\n");
    }
    void lines()
    {
        QFETCH(QString, message);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(QByteArray, written);
        // Must exist before the call, or the line would go out uncaptured.
        StdoutCapture out;
        traceLine(message, before, after);
        QCOMPARE(out.text(), written);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestTrace)
#include "test_trace.moc"
