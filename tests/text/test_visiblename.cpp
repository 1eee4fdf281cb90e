// Names from outside as a row shows them: what would reorder or hide characters is replaced,
// everything a user can read stays as it is.

#include "handsettest.h"

#include "platform/visiblename.h"

#include <QTest>

class TestVisibleName : public QObject
{
    Q_OBJECT

private slots:
    void shown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Each hidden character becomes exactly one of these, so a name keeps its length: the five
        // characters of the isolates row come back as five, with the letters in their places.
        const QString r(QChar::ReplacementCharacter);
        QTest::newRow("plain") << "notes.txt"
                               << "notes.txt";
        QTest::newRow("cyrillic and CJK") << u"Отчёт 音乐.txt"_qs << u"Отчёт 音乐.txt"_qs;
        QTest::newRow("right-to-left override")
            << u"report\u202EFDP.exe"_qs << QString("report" + r + "FDP.exe");
        QTest::newRow("isolates") << u"a\u2066b\u2069c"_qs << QString("a" + r + "b" + r + "c");
        QTest::newRow("marks") << u"x\u200Fy\u200Ez"_qs << QString("x" + r + "y" + r + "z");
        QTest::newRow("zero width") << u"pay\u200Bpal"_qs << QString("pay" + r + "pal");
        // A mark at the very start is replaced like one in the middle, not dropped, so the shown
        // name begins with the replacement.
        QTest::newRow("byte order mark") << u"\uFEFFname"_qs << QString(r + "name");
        QTest::newRow("controls") << u"a\nb\tc\u0085"_qs << QString("a" + r + "b" + r + "c" + r);
        QTest::newRow("line separator") << u"a\u2028b"_qs << QString("a" + r + "b");
        // Letters that run right to left by themselves are readable text. Only the invisible
        // characters in the rows above are replaced, so a rule based on direction alone would fail
        // here.
        QTest::newRow("arabic letters stay") << u"ملف"_qs << u"ملف"_qs;
    }
    void shown()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(visibleName(name), shown);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestVisibleName)
#include "test_visiblename.moc"
