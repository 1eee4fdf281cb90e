/*
 * Checks which language file CorvidTexts picks and what it answers for a key. Each test first
 * builds a FixtureTree, whose system configuration names the language, and only then asks
 * CorvidTexts, so the tree has to come first. The path handed over is a prefix: "_", the language
 * code and ".lng" are added to it. The lookup tests write their own small language file, while the
 * last test reads the language files in the source folder through the same calls. Throughout, a
 * text that cannot be found comes back as its key.
 */
#include "corvidtexts.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetfiles.h"

#include <QTemporaryDir>

namespace
{
// Puts the line between two others, so the language has to be found inside the file and its text
// must end at the line's end.
QByteArray systemConfigWith(const QByteArray &line)
{
    return "[SYS_SYSTEM_SET]\nTimeFormat = 24\n" + line + "\nRingVolume = 3\n";
}
} // namespace

// The Java manager's texts: the language file chosen by the handset's language, and the
// lookup of a key in it.
class TestCorvidTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choosesTheLanguageFile_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("file");
        QTest::newRow("Russian") << systemConfigWith("LanguageType = ru")
                                 << "/opt/corvid/corvid_ru.lng";
        QTest::newRow("Chinese") << systemConfigWith("LanguageType = cn")
                                 << "/opt/corvid/corvid_cn.lng";
        QTest::newRow("no language line")
            << systemConfigWith("Other = ru") << "/opt/corvid/corvid_en-us.lng";
        // The blanks around the equals sign are part of what is looked for; without them the line
        // counts as absent and English is the answer.
        QTest::newRow("a line without the blanks")
            << systemConfigWith("LanguageType=ru") << "/opt/corvid/corvid_en-us.lng";
        QTest::newRow("no configuration") << QByteArray() << "/opt/corvid/corvid_en-us.lng";
        // The code becomes part of a file name, so one with slashes and dots must give the English
        // file and not a path outside the folder.
        QTest::newRow("a code leading out of the folder")
            << systemConfigWith("LanguageType = ../../../etc/x") << "/opt/corvid/corvid_en-us.lng";
    }
    void choosesTheLanguageFile()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, file);
        FixtureTree tree;
        // An empty config writes nothing at all, so that row covers a missing file rather than an
        // empty one.
        if (!config.isEmpty())
            tree.write(HandsetFiles::systemConfig(), config);
        QCOMPARE(CorvidTexts::languageFile("/opt/corvid/corvid"), file);
    }

    void looksUpTheFirstLineOfAKey_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("a first line of one character")
            << QByteArray("x\nSK_OPT = Options\n") << "SK_OPT"
            << "Options";
        // Nothing follows the blank after the equals sign, so the text is empty, and an empty text
        // is answered like a missing key.
        QTest::newRow("a key without text shows the key")
            << QByteArray("SK_QUIT = \nSK_OPT = Options\n") << "SK_QUIT"
            << "SK_QUIT";
        QTest::newRow("the first line wins")
            << QByteArray("SK_OPT = First\nSK_OPT = Second\n") << "SK_OPT"
            << "First";
        QTest::newRow("a longer key is another key")
            << QByteArray("SK_OPTX = Wrong\nSK_OPT = Right\n") << "SK_OPT"
            << "Right";
        QTest::newRow("empty lines vanish") << QByteArray("\n\n\nSK_SEL = Выбрать\n") << "SK_SEL"
                                            << "Выбрать";
        // Only the line feed ends a line; a file with CR LF ends keeps the CR as the text's last
        // character.
        QTest::newRow("a carriage return stays in the text")
            << QByteArray("SK_SEL = Select\r\n") << "SK_SEL"
            << "Select\r";
        QTest::newRow("a missing key shows the key")
            << QByteArray("SK_OPT = Options\n") << "POP_ERROR"
            << "POP_ERROR";
        QTest::newRow("a last line without its end") << QByteArray("SK_OPT = Options") << "SK_OPT"
                                                     << "Options";
        // 255 bytes hold 85 three-byte characters; the 86th is not cut in part.
        QTest::newRow("a long text cut at a whole character")
            << "FT_ABOUT = " + QString(100, QChar(0x5173)).toUtf8() + "\n"
            << "FT_ABOUT" << QString(85, QChar(0x5173));
        QTest::newRow("an empty file shows the key") << QByteArray() << "SK_OPT"
                                                     << "SK_OPT";
    }
    void looksUpTheFirstLineOfAKey()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // The configuration says uk, so the file written below must be named corvid_uk.lng to be
        // found.
        FixtureTree tree({{HandsetFiles::systemConfig(), systemConfigWith("LanguageType = uk")}});
        QTemporaryDir own;
        QFile file(own.filePath("corvid_uk.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(language);
        // Closing flushes what QFile has buffered; without it the texts could be read from a file
        // still empty.
        file.close();
        CorvidTexts texts(own.filePath("corvid"));
        QCOMPARE(texts.lc(key.toLatin1().constData()), text);
    }

    void withoutALanguageFileEveryKeyIsItsText()
    {
        FixtureTree tree;
        // Neither a configuration nor a language file exists here, yet building the object and
        // asking it must still work.
        CorvidTexts texts("/nowhere/corvid");
        QCOMPARE(texts.lc("SK_OPT"), QString("SK_OPT"));
    }

    // Every text the window asks for is in each delivered file, short enough for its place.
    void theDeliveredFilesHoldEveryKey_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"en-us", "ru", "uk", "cn"})
            QTest::newRow(code) << QString(code);
    }
    void theDeliveredFilesHoldEveryKey()
    {
        QFETCH(QString, code);
        FixtureTree tree(
            {{HandsetFiles::systemConfig(), "LanguageType = " + code.toLatin1() + "\n"}});
        // The source folder's own files are read here; the tree supplies just the language code.
        CorvidTexts texts(QStringLiteral(HANDSET_SOURCE_DIR "/data/corvid/corvid"));
        const char *keys[] = {"SK_OPT",
                              "SK_QUIT",
                              "SK_SEL",
                              "SK_CANCEL",
                              "OP_GETJAR",
                              "OP_UNINST",
                              "OP_PROPS",
                              "OP_ABOUT",
                              "POP_ERROR",
                              "POP_NO_OBJECT",
                              "POP_DEL_TITLE",
                              "POP_DEL_TEXT",
                              "POP_INVALIDENTRY_TITLE",
                              "POP_INVALIDENTRY_TEXT",
                              "PROP_NAME",
                              "PROP_AUTHOR",
                              "PROP_VERSION",
                              "POP_PROPS",
                              "FT_ABOUT",
                              "POP_EXPORT_TITLE",
                              "POP_EXPORT_DONE",
                              "POP_EXPORT_FAILED",
                              "POP_UNINST_FAILED",
                              "POP_CARD_ELSEWHERE"};
        for (const char *key : keys) {
            const QString text = texts.lc(key);
            // As lc() answers a missing or empty text with the key itself, getting the key back
            // means the file lacks a usable text. The key is the failure message, so the culprit
            // is named.
            QVERIFY2(text != QLatin1String(key), key);
            // Soft key labels may have ten characters at most. The size is counted in QString
            // units, not bytes, so ten Cyrillic letters still fit.
            if (QByteArray(key).startsWith("SK_"))
                QVERIFY2(text.size() <= 10, key);
        }
    }
};

// Looking up texts needs no window, so a plain QCoreApplication will do.
HANDSET_TEST_MAIN(QCoreApplication, TestCorvidTexts)
#include "test_texts.moc"
