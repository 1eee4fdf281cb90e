/*
 * Tests the functions that read the handset's registries and the MIDlet index, from raw lines up
 * to parsed entries. Tests that need a file write it into a FixtureTree and read it back by the
 * same handset path, and records() builds registries of whole records for them. Text goes through
 * readLines() first, and its lines are then cut by splitRecords() or searched by
 * groupMidletNumber(). Two of the tests also put the pieces together again and compare them with
 * the bytes written, because reading and splitting must lose nothing.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/midletindex.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"

using namespace Registries;

namespace
{
// A registry of records of 23 lines; each record's tenth line carries its MIDlet number in
// characters 10 to 14, and its first line is the header given (or a plain line).
QByteArray records(const QList<QPair<QByteArray, QByteArray>> &headersAndNumbers)
{
    // "MIDletId=" is nine characters long, so a number of five digits fills characters 10 to 14.
    // The text "-and-more" behind it shows that reading stops after the fifth.
    QByteArray file;
    for (const auto &[header, number] : headersAndNumbers) {
        for (int line = 1; line <= recordLineCount; ++line) {
            if (line == 1 && !header.isEmpty())
                file += header + '\n';
            else if (line == 10)
                file += "MIDletId=" + number + "-and-more\n";
            else
                file += "line " + QByteArray::number(line) + '\n';
        }
    }
    return file;
}

// Lists the six fields in the order they have in the line, so that one comparison covers them all.
// onCard() is no field of the line and is compared separately.
QByteArrayList fields(const IndexLine &line)
{
    return {line.midletNumber, line.name, line.vendor, line.version, line.folder, line.jarName};
}
} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and a slot without such a
// partner once.
class TestRegistries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsIndexLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::addColumn<bool>("onCard");
        // This row and the next differ only in the folder, which alone decides onCard(): below
        // /mmc/mmca1 it is true, below /mmc/movinand1 false.
        QTest::newRow("six fields, on the card")
            << QByteArray("00042||Game||Acme||1.0||/mmc/mmca1/.system/java_X/00042||Game\n")
            << QByteArrayList{"00042", "Game", "Acme", "1.0", "/mmc/mmca1/.system/java_X/00042",
                              "Game"}
            << true;
        QTest::newRow("six fields, in phone memory")
            << QByteArray("00042||Game||Acme||1.0||/mmc/movinand1/.system/java/00042||Game\n")
            << QByteArrayList{"00042", "Game", "Acme", "1.0", "/mmc/movinand1/.system/java/00042",
                              "Game"}
            << false;
        // Only a real line end may be taken off. Cutting the last byte whatever it is would turn
        // Jar into Ja.
        QTest::newRow("last line without a line end keeps its last character")
            << QByteArray("00001||A||B||2||/mmc/mmca1/s||Jar")
            << QByteArrayList{"00001", "A", "B", "2", "/mmc/mmca1/s", "Jar"} << true;
        // Both bytes of the line end go, or the CR would stay at the end of the jar name.
        QTest::newRow("line end of CR LF")
            << QByteArray("00001||A||B||2||/x||Jar\r\n")
            << QByteArrayList{"00001", "A", "B", "2", "/x", "Jar"} << false;
        // Only the first five separators divide the line. The pair of bars after J is the sixth,
        // so it stays part of the jar name.
        QTest::newRow("the last field runs to the end of the line")
            << QByteArray("00001||A||B||2||/x||J||a|r\n")
            << QByteArrayList{"00001", "A", "B", "2", "/x", "J||a|r"} << false;
        QTest::newRow("missing fields are empty")
            << QByteArray("00007||Name\n") << QByteArrayList{"00007", "Name", "", "", "", ""}
            << false;
        // The third field would begin just where the text ends, so it and the fields after it come
        // out empty.
        QTest::newRow("ending in a separator")
            << QByteArray("00007||Name||") << QByteArrayList{"00007", "Name", "", "", "", ""}
            << false;
        // The eight leading bars are four separators, which leaves four empty fields before the
        // folder. The pair at the end closes the folder and leaves the jar name empty.
        QTest::newRow("empty fields between separators")
            << QByteArray("||||||||/mmc/mmca1/s||")
            << QByteArrayList{"", "", "", "", "/mmc/mmca1/s", ""} << true;
        QTest::newRow("a single bar is no separator")
            << QByteArray("00007|Name|X\n") << QByteArrayList{"00007|Name|X", "", "", "", "", ""}
            << false;
        QTest::newRow("empty line")
            << QByteArray("\n") << QByteArrayList{"", "", "", "", "", ""} << false;
        // Splitting compares and keeps raw bytes. Text is made from them by displayName(), which
        // readsTheSuitesOfAnIndex() tests.
        QTest::newRow("UTF-8 name kept as bytes")
            << QByteArray("00003||\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0||V||1||/mmc/movinand1/x||I\n")
            << QByteArrayList{"00003",
                              "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0",
                              "V",
                              "1",
                              "/mmc/movinand1/x",
                              "I"}
            << false;
        // The folder is shorter than the card's path and only begins like it, which is not enough
        // to count as being on the card.
        QTest::newRow("a short folder is in phone memory")
            << QByteArray("00001||A||B||2||/mmc||J")
            << QByteArrayList{"00001", "A", "B", "2", "/mmc", "J"} << false;
    }
    void splitsIndexLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArrayList, expected);
        QFETCH(bool, onCard);
        const IndexLine split = splitIndexLine(line);
        QCOMPARE(fields(split), expected);
        QCOMPARE(split.onCard(), onCard);
    }

    // An index's suites: one a line that is not blank, names decoded as UTF-8 once.
    void readsTheSuitesOfAnIndex_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // The content has seven lines. The five that hold nothing but LF or CR LF are skipped,
        // which leaves two suites.
        QTest::newRow("blank lines name no suite")
            << QByteArray("\n\r\n00001||Змейка||V||1||/f||J\n\n\n00002||Go||V||1||/g||G\n\r\n")
            << QStringList{"Змейка", "Go"};
        QTest::newRow("a last line without its line end")
            << QByteArray("00001||A||V||1||/f||J\n00002||B") << QStringList{"A", "B"};
        // A space is content, so the line counts as a suite. It has no second field, so its name
        // is empty.
        QTest::newRow("blanks are a line") << QByteArray(" \n") << QStringList{""};
    }
    void readsTheSuitesOfAnIndex()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QStringList read;
        for (const IndexLine &line : indexLinesOf(content))
            read << line.displayName();
        QCOMPARE(read, names);
    }

    void matchesIndexLinesByMidletNumber_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("its own line")
            << QByteArray("00012||Chess||A||1||/x||c\n") << QByteArray("00012") << true;
        QTest::newRow("00123 is not 00012")
            << QByteArray("00123||Go||A||1||/x||g\n") << QByteArray("00012") << false;
        QTest::newRow("00120 is not 00012")
            << QByteArray("00120||Go||A||1||/x||g\n") << QByteArray("00012") << false;
        // The first five characters of 000123 are 00012, and no separator has to follow them, so
        // the line matches.
        QTest::newRow("only the first five characters count")
            << QByteArray("000123||Go") << QByteArray("00012") << true;
        // The line starts with exactly this number, yet the answer is false, because a number of
        // four characters is not accepted.
        QTest::newRow("a short number matches nothing")
            << QByteArray("0001||Go") << QByteArray("0001") << false;
        // Every line starts with an empty number, so a plain comparison of beginnings would
        // wrongly say yes here.
        QTest::newRow("an empty number matches no empty line")
            << QByteArray("\n") << QByteArray() << false;
        QTest::newRow("a line shorter than the number")
            << QByteArray("000") << QByteArray("00012") << false;
    }
    void matchesIndexLinesByMidletNumber()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, number);
        QFETCH(bool, belongs);
        QCOMPARE(indexLineBelongsTo(line, number), belongs);
    }

    // Lines come back whole, line ends kept, so a rewrite gives the file back byte for byte.
    void readsLinesWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArrayList>("expected");
        const QByteArray longLine(5000, 'x');
        QTest::newRow("last line without a line end")
            << QByteArray("a\nb") << QByteArrayList{"a\n", "b"};
        QTest::newRow("a line longer than any program's buffer")
            << longLine + "\nend\n"
            << QByteArrayList{longLine + "\n", "end\n"};
        QTest::newRow("empty lines") << QByteArray("\n\nx\n") << QByteArrayList{"\n", "\n", "x\n"};
        QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a\r\n", "b\r\n"};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    }
    void readsLinesWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArrayList, expected);
        FixtureTree tree({{"/mmc/mmca1/index", content}});
        const QByteArrayList lines = readLines(QStringLiteral("/mmc/mmca1/index"));
        QCOMPARE(lines, expected);
        QCOMPARE(lines.join(), content);
    }

    // A missing file and a folder give an empty list, just as an empty file does, so a caller
    // cannot tell the three apart by the result.
    void readsNoLinesFromWhatIsNoFile()
    {
        FixtureTree tree;
        tree.makeFolder(QStringLiteral("/mmc/mmca1/folder"));
        QVERIFY(readLines(QStringLiteral("/mmc/mmca1/missing")).isEmpty());
        QVERIFY(readLines(QStringLiteral("/mmc/mmca1/folder")).isEmpty());
    }

    void splitsRegistryRecords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArrayList>("numbers");
        QTest::addColumn<int>("tailLines");
        QTest::newRow("46 lines hold two records") << records({{"[a]", "00001"}, {"[b]", "00002"}})
                                                   << QByteArrayList{"00001", "00002"} << 0;
        // The 23 lines of the record are followed by three more. These are kept as the tail and
        // not dropped, so that the file can be put together again.
        QTest::newRow("a tail that is no whole record") << records({{"[a]", "00001"}}) + "x\ny\nz\n"
                                                        << QByteArrayList{"00001"} << 3;
        QTest::newRow("fewer than 23 lines: no record")
            << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n") << QByteArrayList{} << 8;
        // chopped(1) takes off only the final line end. The last line still counts, so the second
        // record keeps its 23 lines.
        QTest::newRow("last record without a final line end")
            << records({{"[a]", "00001"}, {"[b]", "00077"}}).chopped(1)
            << QByteArrayList{"00001", "00077"} << 0;
        // The tenth line becomes "MIDlet", six characters, and ends before character 10 where the
        // number would begin. The record still counts, with an empty number.
        QTest::newRow("a short tenth line gives a short number")
            << records({{"[a]", ""}}).replace("MIDletId=-and-more", "MIDlet") << QByteArrayList{""}
            << 0;
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << 0;
    }
    void splitsRegistryRecords()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArrayList, numbers);
        QFETCH(int, tailLines);
        FixtureTree tree({{"/reg", content}});
        const Records split = splitRecords(readLines(QStringLiteral("/reg")));
        QByteArrayList found;
        QByteArray joined;
        for (const Record &record : split.records) {
            QCOMPARE(record.size(), recordLineCount);
            found << recordMidletNumber(record);
            // A record belongs to its own number only if that number has five characters. For the
            // row with the empty number the right side is false, so recordBelongsTo() has to
            // refuse it.
            QVERIFY(recordBelongsTo(record, found.last()) == (found.last().size() == 5));
            joined += record.join();
        }
        QCOMPARE(found, numbers);
        QCOMPARE(split.tail.size(), tailLines);
        // The records in their order and then the tail must give the file byte for byte, so
        // splitting may not trim, drop or move a line.
        QCOMPARE(joined + split.tail.join(), content);
    }

    void secondRecordsNumberStandsInLine33()
    {
        const QByteArray file = records({{"[a]", "00001"}, {"[b]", "00002"}});
        const QByteArrayList lines = file.split('\n');
        QCOMPARE(lines.at(32).mid(9, 5), QByteArray("00002"));
        FixtureTree tree({{"/reg", file}});
        const Records split = splitRecords(readLines(QStringLiteral("/reg")));
        QVERIFY(recordBelongsTo(split.records.at(1), "00002"));
        QVERIFY(!recordBelongsTo(split.records.at(1), "00001"));
        // 0000 is how the first record's number 00001 begins, but it is one character short, so it
        // matches nothing.
        QVERIFY(!recordBelongsTo(split.records.at(0), "0000"));
    }

    // A Java application's MIDlet number is that of the record its group header begins.
    void findsTheMidletNumberOfAGroup_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QByteArray>("number");
        const QByteArray two = records({{"[{aaaa}]", "00011"}, {"[{bbbb}]", "00022"}});
        QTest::newRow("first record") << two << "{aaaa}" << QByteArray("00011");
        QTest::newRow("second record") << two << "{bbbb}" << QByteArray("00022");
        QTest::newRow("no such group") << two << "{cccc}" << QByteArray();
        // The extra line moves everything down by one. The header is now the second line of the
        // first record, and only a record's first line is compared with the group.
        QTest::newRow("header inside a record begins none")
            << QByteArray("x\n") + two << "{aaaa}" << QByteArray();
        // The second header stands in the tail, after the only whole record, so there is no tenth
        // line to take a number from.
        QTest::newRow("header of an incomplete record")
            << records({{"[{aaaa}]", "00011"}}) + "[{bbbb}]\nAppType = 1\n"
            << "{bbbb}" << QByteArray();
        // The header has two spaces before it and a CR behind it. Both are ignored when it is
        // compared with the group.
        QTest::newRow("blanks around the header")
            << records({{"  [{aaaa}]\r", "00011"}}) << "{aaaa}" << QByteArray("00011");
        // The mark's three bytes stand before the bracket in the first line and must be passed
        // over, or the first group would never be found.
        QTest::newRow("byte-order mark before the first header")
            << QByteArray("\xEF\xBB\xBF") + two << "{aaaa}" << QByteArray("00011");
        QTest::newRow("the first header of a repeated group counts")
            << records({{"[{aaaa}]", "00011"}, {"[{aaaa}]", "00022"}}) << "{aaaa}"
            << QByteArray("00011");
    }
    void findsTheMidletNumberOfAGroup()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, group);
        QFETCH(QByteArray, number);
        FixtureTree tree({{"/reg", content}});
        QCOMPARE(groupMidletNumber(readLines(QStringLiteral("/reg")), group), number);
    }

    void readsTheCardId_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("cardId");
        QByteArray twelve;
        for (int line = 1; line <= 11; ++line)
            twelve += "line " + QByteArray::number(line) + '\n';
        // "CardId=" fills characters 1 to 7, so the id's fifteen digits are characters 8 to 22 and
        // "tail" is left out.
        QTest::newRow("line 12, characters 8 to 22")
            << twelve + "CardId=310150123456789tail\nline 13\n"
            << QByteArray("310150123456789");
        QTest::newRow("line 12 is the last, without a line end")
            << twelve + "CardId=310150123456789" << QByteArray("310150123456789");
        QTest::newRow("a short line 12 gives what it holds") << twelve + "CardId=3101\n"
                                                             << QByteArray("3101");
        QTest::newRow("line 12 shorter than 8 characters") << twelve + "Card\n" << QByteArray();
        QTest::newRow("a short file: its last line")
            << QByteArray("first\nCardId=999990000011111\n") << QByteArray("999990000011111");
        QTest::newRow("an empty file") << QByteArray() << QByteArray();
    }
    void readsTheCardId()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, cardId);
        FixtureTree tree({{"/mmc/mmca1/.system/java/CardRegistry", content}});
        QCOMPARE(readCardId(), cardId);
        // The id becomes part of a folder name. An empty id is not refused here but gives a path
        // with "java_" and nothing behind it.
        QCOMPARE(cardIndex(QString::fromLatin1(cardId)),
                 "/mmc/mmca1/.system/java_" + cardId + "/JAMInfo/index");
    }

    // No CardRegistry is written before the call, and the answer is the same empty id that an
    // empty file gives.
    void noCardRegistryNoCardId() { QCOMPARE(readCardId(), QByteArray()); }

    void tellsThemeIconsFromFiles_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("theme");
        QTest::newRow("a GIF file holds .g") << "info.gif" << true;
        QTest::newRow("theme icon name") << "phone_std.gif" << true;
        QTest::newRow(".k") << "menu.kbm" << true;
        QTest::newRow("a PNG file") << "/usr/data_resource/preloadapps/icons/filer.png" << false;
        // Only the small letters .g and .k count, so the same kind of name in capitals is taken
        // for a file.
        QTest::newRow("case-sensitive") << "INFO.GIF" << false;
        // The two characters are looked for anywhere in the value, not just at its end, so this
        // path to a PNG file counts as a theme icon.
        QTest::newRow(".g in a folder name") << "/a.git/icon.png" << true;
        QTest::newRow("empty") << "" << false;
    }
    void tellsThemeIconsFromFiles()
    {
        QFETCH(QString, value);
        QFETCH(bool, theme);
        QCOMPARE(isThemeIconName(value), theme);
    }

    void readsRegistryGroupsInFileOrder()
    {
        FixtureTree tree;
        // zeta stands before alpha to show that entries keep the file's order and are not sorted.
        // The second [zeta] must neither add a third entry nor change the name to Again.
        tree.write(systemRegistry(),
                   "[zeta]\nName = Zeta\nAppID = {1}\nExec = zeta\nAppType = 1\n"
                   "SimpleIcon = z.png\nIcon = z.gif\nBigIcon = zz.png\n"
                   "Directory = /usr/SYSqtapp/zeta\n\n"
                   "[alpha]\nName = Alpha\nAppType = x\n\n[zeta]\nName = Again\n");
        const QList<Entry> entries = readEntries(systemRegistry());
        QCOMPARE(entries.size(), 2);
        const Entry &zeta = entries.at(0);
        QCOMPARE(QStringList({zeta.group, zeta.name, zeta.appId, zeta.exec, zeta.simpleIcon,
                              zeta.icon, zeta.bigIcon, zeta.directory}),
                 QStringList({"zeta", "Zeta", "{1}", "zeta", "z.png", "z.gif", "zz.png",
                              "/usr/SYSqtapp/zeta"}));
        QCOMPARE(zeta.appType, 1);
        // isJava() is true for AppType 1, the value just compared.
        QVERIFY(zeta.isJava());
        const Entry &alpha = entries.at(1);
        QCOMPARE(alpha.group, QStringLiteral("alpha"));
        QCOMPARE(alpha.appType, 0); // not a number
        // Keys that a group leaves out give empty strings, not an error.
        QVERIFY(alpha.exec.isEmpty() && alpha.directory.isEmpty());
        // Only the system registry was written to this tree, so the installed one is missing and
        // gives no entries.
        QVERIFY(readEntries(installedDB()).isEmpty());
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestRegistries)
#include "test_registries.moc"
