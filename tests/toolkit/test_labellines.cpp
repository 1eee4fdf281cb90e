#include "handsettest.h"

#include "application/zapplication.h"
#include "widgets/zlabel.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTest>

// How a label breaks texts that name paths, at every width a pop-up may give it.
class TestLabelLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A line ends after a blank or a path separator, never inside a name that fits a line, and
    // never between the two characters of the arrow.
    void pathsBreakAtSeparatorsAndTheArrowStaysWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("copy")
            << "!           Copy  /mmc/mmca1/photos/2026/07/IMG_20260704_183455.jpg"
               " -> /mmc/mmca1/dest/2026 ?";
        QTest::newRow("cut") << "             Cut  /mmc/mmca1/a-b/c.d/e_f/0123456789abcdef.txt -> "
                                "/mmc/movinand1/x-y/2026-07-04 ?";
    }
    void pathsBreakAtSeparatorsAndTheArrowStaysWhole()
    {
        QFETCH(QString, text);
        ZLabel label(text);
        const QFontMetrics metrics(label.font());
        int widestName = 0;
        for (const QString &part : text.split(QRegularExpression("[ /]")))
            widestName = qMax(widestName, metrics.horizontalAdvance(part + "/"));
        for (int width = 40; width <= 320; ++width) {
            label.setFixedWidth(width);
            const QStringList lines = label.shownLines();
            const QString shown = QString::number(width) + ": " + lines.join('|');
            QCOMPARE(lines.join(QString()), text);
            // A name wider than the line breaks where it must.
            for (const QString &line : lines)
                QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= width, qPrintable(shown));
            for (int i = 0; width > widestName + 2 && i + 1 < lines.size(); ++i) {
                const QString &line = lines.at(i);
                QVERIFY2(line.endsWith(' ') || line.endsWith('/'), qPrintable(shown));
                QVERIFY2(!(line.endsWith('-') && lines.at(i + 1).startsWith('>')),
                         qPrintable(shown));
            }
        }
    }
};

HANDSET_TEST_MAIN(ZApplication, TestLabelLines)
#include "test_labellines.moc"
