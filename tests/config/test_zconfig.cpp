/*
 * Checks ZConfig, a reader and writer of grouped key = value files, against real files in a
 * temporary handset tree and through separate processes. Most tests put known bytes at one path,
 * open a ZConfig on it, read or write entries, flush, and then compare the raw bytes or read them
 * with a second object. Qt Test runs a slot once for each row of its _data slot, and all slots
 * share one tree, so a test sets up its own starting file instead of relying on an earlier one.
 * Inode numbers, directory listings, file modes and link targets show how a save was done as well
 * as what it stored.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Truncates and writes an existing file in place, so its inode stays, unlike a save by rename.
// QVERIFY and QCOMPARE return from the function they stand in: a failure here marks the test
// failed, but the caller still runs on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// A file that can't be opened gives empty bytes, the same as an empty file. Callers expect some
// content, so a missing file still fails their comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The struct starts zeroed and the result of stat is not looked at, so a missing file gives zeros
// in the fields. stat follows links, so for a link this describes the target.
struct stat fileStatus(const QString &path)
{
    struct stat st {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Tells a replaced file from an untouched one. A new file renamed over the old one must exist
// beside it first, so it has another inode number; a write in place keeps the number.
ino_t inode(const QString &path)
{
    return fileStatus(path).st_ino;
}

} // namespace

// One object serves the whole run, so the tree and whatever a test leaves in it carry over to the
// next. fixture() is what gives a test a known file again.
class TestZConfig : public QObject
{
    Q_OBJECT

    FixtureTree m_tree;
    // The handset path of the file under test, and the file it names.
    const QString m_path = "/ezxlocal/download/appwrite/setup/test.cfg";
    // Initialised from the two members above it. Members are initialised in the order of their
    // declaration, so this one must stay below both.
    const QString m_file = m_tree.file(m_path);

    // The file under test, holding content; a null content means no file at all.
    QString fixture(const QByteArray &content)
    {
        // Removing first makes a null content mean an absent file, and also takes away a link left
        // at this name: the link itself goes, not its target. The result is ignored, as there may
        // be nothing to remove.
        QFile::remove(m_file);
        // Null and empty differ here: QByteArray() leaves no file, while QByteArray("") makes a
        // file of no bytes.
        if (!content.isNull())
            m_tree.write(m_path, content);
        // Gives back the handset path and not the real one, so that the call can stand directly in
        // a ZConfig constructor, which does the mapping.
        return m_path;
    }

private Q_SLOTS:

    void readEntry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // In these rows "default" stands for an entry that was not found, since the test passes
        // that word as the fallback.
        QTest::newRow("blanks around =") << QByteArray("[G]\nLanguageType = ru\n") << "G"
                                         << "LanguageType"
                                         << "ru";
        QTest::newRow("no blanks") << QByteArray("[G]\nLanguageType=ru") << "G"
                                   << "LanguageType"
                                   << "ru";
        QTest::newRow("tabs and trailing blanks")
            << QByteArray("[G]\n\tLanguageType\t=  ru \t\n") << "G"
            << "LanguageType"
            << "ru";
        QTest::newRow("CR LF") << QByteArray("[G]\r\nK = v\r\n") << "G"
                               << "K"
                               << "v";
        QTest::newRow("= in value") << QByteArray("[G]\nK = a = b\n") << "G"
                                    << "K"
                                    << "a = b";
        // A key that is there with nothing after its = reads as the empty string. The default is
        // only for a key that is not found.
        QTest::newRow("empty value") << QByteArray("[G]\nK =\n") << "G"
                                     << "K"
                                     << "";
        QTest::newRow("blanks in header") << QByteArray("  [ G ]  \nK = v") << "G"
                                          << "K"
                                          << "v";
        // The three bytes are the UTF-8 byte order mark. Unless it is skipped, the first line does
        // not begin with [ and the whole group is lost.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[G]\nK = v") << "G"
                                         << "K"
                                         << "v";
        QTest::newRow("later group") << QByteArray("[A]\nK = 1\n[B]\nK = 2\n") << "B"
                                     << "K"
                                     << "2";
        QTest::newRow("first of duplicate keys") << QByteArray("[G]\nK = 1\nK = 2\n") << "G"
                                                 << "K"
                                                 << "1";
        QTest::newRow("first of duplicate groups") << QByteArray("[G]\nK = 1\n[G]\nK = 2\n") << "G"
                                                   << "K"
                                                   << "1";
        // The lookup stays in the first section of the name. That section has A but no K, so the K
        // of the second one is not found, and the default comes back.
        QTest::newRow("key only in a later duplicate group")
            << QByteArray("[G]\nA = 1\n[G]\nK = 2\n") << "G"
            << "K"
            << "default";
        QTest::newRow("key case") << QByteArray("[G]\nk = v\n") << "G"
                                  << "K"
                                  << "default";
        QTest::newRow("group case") << QByteArray("[g]\nK = v\n") << "G"
                                    << "K"
                                    << "default";
        // A line above the first header belongs to no group, so the G that follows must not take
        // it over.
        QTest::newRow("key before any group") << QByteArray("K = v\n[G]\n") << "G"
                                              << "K"
                                              << "default";
        // Both comment signs count, also after leading blanks. If either line were taken for an
        // entry, the result would be something other than the default.
        QTest::newRow("comments") << QByteArray("[G]\n# K = v\n  ; K = w\n") << "G"
                                  << "K"
                                  << "default";
        QTest::newRow("missing key") << QByteArray("[G]\nOther = v\n") << "G"
                                     << "K"
                                     << "default";
        QTest::newRow("missing group") << QByteArray("[H]\nK = v\n") << "G"
                                       << "K"
                                       << "default";
        QTest::newRow("missing file") << QByteArray() << "G"
                                      << "K"
                                      << "default";
    }
    void readEntry()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The second argument says whether to create a missing file; with false, opening an absent
        // one just gives defaults.
        const ZConfig config(fixture(content), false);
        QCOMPARE(config.readEntry(group, key, "default"), expected);
    }

    void readBoolEntry_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected"); // -1: the default
        QTest::newRow("1") << QByteArray("K = 1") << 1;
        QTest::newRow("0") << QByteArray("K = 0") << 0;
        QTest::newRow("true") << QByteArray("K = true") << 1;
        QTest::newRow("FALSE") << QByteArray("K = FALSE") << 0;
        QTest::newRow("Yes") << QByteArray("K=Yes") << 1;
        QTest::newRow("no") << QByteArray("K = no") << 0;
        QTest::newRow("on") << QByteArray("K = on") << 1;
        QTest::newRow("Off") << QByteArray("K = Off") << 0;
        QTest::newRow("2") << QByteArray("K = 2") << -1;
        QTest::newRow("word") << QByteArray("K = maybe") << -1;
        QTest::newRow("empty") << QByteArray("K =") << -1;
        QTest::newRow("missing key") << QByteArray("L = 1") << -1;
    }
    void readBoolEntry()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        const ZConfig config(fixture("[G]\n" + line + "\n"), false);
        // Reading with both defaults shows where the answer came from. "K = 2" must give false and
        // then true, following the default, while "K = 0" must give false both times.
        QCOMPARE(config.readBoolEntry("G", "K", false), expected == -1 ? false : bool(expected));
        QCOMPARE(config.readBoolEntry("G", "K", true), expected == -1 ? true : bool(expected));
    }

    void readNumEntry_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("K = 42") << 42;
        QTest::newRow("negative") << QByteArray("K=-7") << -7;
        QTest::newRow("plus sign") << QByteArray("K = +3") << 3;
        // 77 is the default passed by the test. The whole value has to be a decimal number: 12abc
        // is not read as 12, nor 0x10 as 16.
        QTest::newRow("trailing text") << QByteArray("K = 12abc") << 77;
        QTest::newRow("hexadecimal") << QByteArray("K = 0x10") << 77;
        // Without a range, a number that does not fit an int gives the default: 99999999999 is
        // above 2147483647. The reading with a range treats the same text differently and holds it
        // at the upper end.
        QTest::newRow("too large") << QByteArray("K = 99999999999") << 77;
        QTest::newRow("empty") << QByteArray("K =") << 77;
        QTest::newRow("missing key") << QByteArray("L = 1") << 77;
    }
    void readNumEntry()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        const ZConfig config(fixture("[G]\n" + line + "\n"), false);
        QCOMPARE(config.readNumEntry("G", "K", 77), expected);
    }

    // Read with a range of 6 to 30, numbers of any size are held at its ends; what is no
    // decimal number gives the default.
    void readNumEntryHeldToItsRange_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << QByteArray("12") << 12;
        QTest::newRow("both ends") << QByteArray("+30") << 30;
        QTest::newRow("a billion") << QByteArray("1000000000") << 30;
        QTest::newRow("beyond int") << QByteArray("99999999999") << 30;
        // Thirty digits overflow a 64-bit integer too, so a failed conversion alone can't decide
        // between default and limit. The text is still a decimal number, and its sign says which
        // end applies: 30 here, 6 for the negative one below.
        QTest::newRow("beyond 64 bits") << QByteArray("123456789012345678901234567890") << 30;
        QTest::newRow("zero") << QByteArray("0") << 6;
        QTest::newRow("negative") << QByteArray("-5") << 6;
        QTest::newRow("most negative int") << QByteArray("-2147483648") << 6;
        QTest::newRow("below 64 bits") << QByteArray("-123456789012345678901234567890") << 6;
        // From here on the values are no decimal numbers. The default 14 lies inside 6 to 30 and
        // equals neither end, so a value wrongly held at an end would show.
        QTest::newRow("word") << QByteArray("huge") << 14;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << 14;
        QTest::newRow("exponent") << QByteArray("1e9") << 14;
        QTest::newRow("trailing text") << QByteArray("20pt") << 14;
        QTest::newRow("sign alone") << QByteArray("-") << 14;
        QTest::newRow("empty") << QByteArray("") << 14;
    }
    void readNumEntryHeldToItsRange()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const ZConfig config(fixture("[G]\nK = " + value + "\n"), false);
        QCOMPARE(config.readNumEntry("G", "K", 14, {6, 30}), expected);
    }

    void groupList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("groups");
        // The order is that of the file, not sorted, and a header with no keys below it, such as
        // [Alpha], is listed too.
        QTest::newRow("file order")
            << QByteArray("[Zeta]\nK = 1\n[Alpha]\n[Mid]\n") << QStringList{"Zeta", "Alpha", "Mid"};
        // A repeated name keeps the place of its first header: A, B, A, C, B gives A, B, C.
        QTest::newRow("duplicates once")
            << QByteArray("[A]\n[B]\n[A]\n[C]\n[B]\n") << QStringList{"A", "B", "C"};
        QTest::newRow("empty file") << QByteArray("") << QStringList();
        QTest::newRow("missing file") << QByteArray() << QStringList();
    }
    void groupList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, groups);
        const ZConfig config(fixture(content), false);
        QCOMPARE(config.groupList(), groups);
    }

    // Broken files read as far as they make sense and give defaults elsewhere.
    void garbage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("value"); // of G/K

        QByteArray bytes;
        // Sixteen rounds of all byte values, with line breaks, brackets and = among them. After
        // each line break the next byte is 11, so no line starts with [ and no group may come out
        // of it.
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i % 256));
        QTest::newRow("binary") << bytes << QStringList() << "default";
        QTest::newRow("binary inside a group") << "[G]\n" + bytes + "\nK = v\n"
                                               << QStringList{"G"} << "v";
        // A line of 1048576 bytes without an = is passed over, and the key after it is still
        // found.
        QTest::newRow("very long line") << "[G]\n" + QByteArray(1 << 20, 'x') + "\nK = v\n"
                                        << QStringList{"G"} << "v";
        QTest::newRow("very long group name") << "[" + QByteArray(1 << 20, 'g') + "\nK = v\n"
                                              << QStringList() << "default";
        QTest::newRow("missing ]") << QByteArray("[G\nK = v\n") << QStringList() << "default";
        // The broken header still ends group G. K = v below it belongs to no readable group, so
        // asking G for K gives the default instead of v.
        QTest::newRow("missing ] after a group")
            << QByteArray("[G]\nA = 1\n[H\nK = v\n") << QStringList{"G"} << "default";
        QTest::newRow("empty name") << QByteArray("[]\nK = v\n") << QStringList() << "default";
        QTest::newRow("no key") << QByteArray("[G]\n= v\n  =\n") << QStringList{"G"} << "default";
        // Each of the two invalid bytes turns into one U+FFFD, and the valid letter before them is
        // kept.
        QTest::newRow("bad UTF-8") << QByteArray("[G]\nK = a\xff\xfe") << QStringList{"G"}
                                   << QStringLiteral(u"a\uFFFD\uFFFD");
        // The length has to be given, because a construction from the literal alone would stop at
        // the NUL. The 11 bytes are the header with its NUL and line break (5) and "K = v" with
        // its line break (6).
        QTest::newRow("NUL bytes") << QByteArray("[G]\0\nK = v\n", 11) << QStringList{"G"} << "v";
    }
    void garbage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, groups);
        QFETCH(QString, value);
        const ZConfig config(fixture(content), false);
        QCOMPARE(config.groupList(), groups);
        QCOMPARE(config.readEntry("G", "K", "default"), value);
        // No row stores a number under G/K, so the numeric reading has to fall back to 5 in each
        // of them, whether the entry is missing or only text.
        QCOMPARE(config.readNumEntry("G", "K", 5), 5);
    }

    // With a folder where the file should be, reading gives defaults and a write is accepted in
    // memory; only the flush reports the failure. The folder must still be there afterwards.
    void directoryAtPath()
    {
        const QString path = "/folder.cfg";
        m_tree.makeFolder(path);
        ZConfig config(path, false);
        QCOMPARE(config.readEntry("G", "K", "default"), "default");
        config.writeEntry("G", "K", "v");
        QVERIFY(!config.flush());
        QVERIFY(QFileInfo(m_tree.file(path)).isDir());
    }

    // A rewrite changes what it writes and keeps every other byte of the file.
    void rewrite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("writes"); // group, key, value, ...
        QTest::addColumn<QByteArray>("after");
        // Several rules at once. A changed line is rewritten with blanks around its =, while
        // untouched lines keep their form. FiltrProc gets the value it has, so it stays.
        // TimeInCaption goes after the last key line of its group, before the blank line. The last
        // line, which had no break, gets one before run0 is added, and the new group Font follows
        // a blank line.
        QTest::newRow("foreign lines") << QByteArray("; written by hand\n"
                                                     "\n"
                                                     "[General]\n"
                                                     "Lng=English.lng\n"
                                                     "SendGoToIDLE = 0\n"
                                                     "  # a comment = with equals\n"
                                                     "stray line without equals\n"
                                                     "Unknown = kept  \n"
                                                     "\n"
                                                     "[Task]\n"
                                                     "FiltrProc = 1\n"
                                                     "\xff\xfe binary\n"
                                                     "[App]\n"
                                                     "name0 = Files")
                                       << QStringList{"General", "Lng",           "Russian.lng", //
                                                      "General", "TimeInCaption", "1",           //
                                                      "Task",    "FiltrProc",     "1",           //
                                                      "App",     "run0",          "{1-2-3-4-5}", //
                                                      "Font",    "ListFontSize",  "16"}
                                       << QByteArray("; written by hand\n"
                                                     "\n"
                                                     "[General]\n"
                                                     "Lng = Russian.lng\n"
                                                     "SendGoToIDLE = 0\n"
                                                     "  # a comment = with equals\n"
                                                     "stray line without equals\n"
                                                     "Unknown = kept  \n"
                                                     "TimeInCaption = 1\n"
                                                     "\n"
                                                     "[Task]\n"
                                                     "FiltrProc = 1\n"
                                                     "\xff\xfe binary\n"
                                                     "[App]\n"
                                                     "name0 = Files\n"
                                                     "run0 = {1-2-3-4-5}\n"
                                                     "\n"
                                                     "[Font]\n"
                                                     "ListFontSize = 16\n");
        // Added lines take over the line ending of the file, including the blank line put before a
        // new group.
        QTest::newRow("CR LF") << QByteArray("[G]\r\nA = 1\r\n")
                               << QStringList{"G", "A", "2", "G", "B", "3", "H", "C", "4"}
                               << QByteArray("[G]\r\nA = 2\r\nB = 3\r\n\r\n[H]\r\nC = 4\r\n");
        // A write goes where a read looks: the first K of the first [A] becomes 9, and New joins
        // that same section. The second K and the later [A] stay as they are.
        QTest::newRow("duplicates") << QByteArray("[A]\nK = 1\nK = 2\n[B]\n[A]\nK = 3\n")
                                    << QStringList{"A", "K", "9", "A", "New", "x"}
                                    << QByteArray("[A]\nK = 9\nK = 2\nNew = x\n[B]\n[A]\nK = 3\n");
        QTest::newRow("missing file")
            << QByteArray() << QStringList{"G", "K", "v"} << QByteArray("[G]\nK = v\n");
        // A line break in a value would let it add headers and keys of its own. Each break
        // character becomes one blank, so \n gives one and \r\n gives two, and everything stays on
        // the line of K.
        QTest::newRow("line breaks in a value")
            << QByteArray("[G]\n") << QStringList{"G", "K", "x\n[Evil]\r\nk = v"}
            << QByteArray("[G]\nK = x [Evil]  k = v\n");
        // Changing the last line does not add the line break it lacked. In the row after this one
        // a key is added below such a line, and then both lines end with a break.
        QTest::newRow("last line without a break, changed")
            << QByteArray("[G]\nA = 1\nB = 2") << QStringList{"G", "B", "3"}
            << QByteArray("[G]\nA = 1\nB = 3");
        QTest::newRow("key after a last line without a break")
            << QByteArray("[G]\nA = 1") << QStringList{"G", "B", "2"}
            << QByteArray("[G]\nA = 1\nB = 2\n");
        // Repeated writes before one flush must find the lines as the earlier writes left them. B
        // goes from 2 to 6 to 7 on its own line, and N, added as x, is changed to y rather than
        // added a second time. The byte order mark and the comment survive.
        QTest::newRow("lines changed twice before the flush")
            << QByteArray("\xEF\xBB\xBF[G]\nA = 1\n\n; kept\n[H]\nB = 2\nC = 3\n")
            << QStringList{"G", "A", "5", //
                           "H", "B", "6", //
                           "H", "N", "x", //
                           "H", "B", "7", //
                           "H", "N", "y"}
            << QByteArray("\xEF\xBB\xBF[G]\nA = 5\n\n; kept\n[H]\nB = 7\nC = 3\nN = y\n");
        QTest::newRow("blank lines around a change")
            << QByteArray("\n\n[G]\n\nK = 1\n\n\n") << QStringList{"G", "K", "2"}
            << QByteArray("\n\n[G]\n\nK = 2\n\n\n");
        QTest::newRow("a value set back")
            << QByteArray("[G]\nK = v\nL = 1\n") << QStringList{"G", "K", "w", "G", "K", "v"}
            << QByteArray("[G]\nK = v\nL = 1\n");
    }
    void rewrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, writes);
        QFETCH(QByteArray, after);
        ZConfig config(fixture(before), false);
        // Each step takes three strings as group, key and value. The condition i + 2 < size keeps
        // the last index within the list.
        for (int i = 0; i + 2 < writes.size(); i += 3)
            config.writeEntry(writes[i], writes[i + 1], writes[i + 2]);
        QVERIFY(config.flush());
        QCOMPARE(m_tree.read(m_path), after);
    }

    void writtenValuesReadBack()
    {
        ZConfig config(fixture("[Key]\nKillByC = 1\n"), false);
        config.writeEntry("Key", "KillByC", false);
        config.writeEntry("Key", "ShowInfoByGreen", true);
        config.writeEntry("Font", "PanelColor_R", 255);
        config.writeEntry("Font", "Offset", -12);
        // Text is passed once as a literal and once as a QString. The second write to the same key
        // replaces the first, so English.lng is what has to be read back.
        config.writeEntry("General", "Lng", "Chinese.lng");
        config.writeEntry("General", "Lng", QString("English.lng"));

        // Run on the object before its flush and again on a fresh one, so that memory and file
        // have to agree. A failing QCOMPARE leaves only this lambda, but the test is still marked
        // failed.
        const auto check = [](const ZConfig &c) {
            QCOMPARE(c.readBoolEntry("Key", "KillByC", true), false);
            QCOMPARE(c.readBoolEntry("Key", "ShowInfoByGreen", false), true);
            // A bool is stored as a number, true as 1, so the numeric reading gives 1 and not its
            // default 7.
            QCOMPARE(c.readNumEntry("Key", "ShowInfoByGreen", 7), 1);
            QCOMPARE(c.readNumEntry("Font", "PanelColor_R", 0), 255);
            QCOMPARE(c.readNumEntry("Font", "Offset", 0), -12);
            QCOMPARE(c.readEntry("General", "Lng"), "English.lng");
            // Key comes from the file; Font and General follow in the order in which they were
            // first written.
            QCOMPARE(c.groupList(), (QStringList{"Key", "Font", "General"}));
        };
        check(config);
        QVERIFY(config.flush());
        check(ZConfig(m_path, false));
    }

    void utf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << QStringLiteral(u"Диспетчер задач");
        QTest::newRow("Chinese") << QStringLiteral(u"任务管理器");
    }
    void utf8()
    {
        QFETCH(QString, text);
        const QByteArray line = "Name = " + text.toUtf8() + "\n";
        {
            // The text serves as group name and as value at once. The block ends this object
            // before the next fixture replaces the file.
            const ZConfig config(fixture("[" + text.toUtf8() + "]\n" + line), false);
            QCOMPARE(config.groupList(), QStringList{text});
            QCOMPARE(config.readEntry(text, "Name"), text);
        }
        ZConfig config(fixture("[G]\n"), false);
        config.writeEntry("G", "Name", text);
        QVERIFY(config.flush());
        QCOMPARE(m_tree.read(m_path), "[G]\n" + line);
    }

    // Nothing to store: the file keeps its inode (a rewrite would rename a new file over it).
    void flushWithoutChangeLeavesFile()
    {
        const QString path = fixture("[G]\nK = v\nB = 1\n");
        const ino_t before = inode(m_file);
        {
            ZConfig config(path, false);
            QVERIFY(config.flush());
            config.writeEntry("G", "K", "v");
            // The file holds B = 1, which is how true is stored, so this write changes nothing,
            // just like the one of K above it.
            config.writeEntry("G", "B", true);
            QVERIFY(config.flush());
        }
        QCOMPARE(inode(m_file), before);
        QCOMPARE(m_tree.read(path), "[G]\nK = v\nB = 1\n");

        // A flush with nothing written succeeds on an absent file and must not bring it into
        // being.
        ZConfig absent(fixture(QByteArray()), false);
        QVERIFY(absent.flush());
        QVERIFY(!QFile::exists(m_file));
    }

    void create()
    {
        fixture(QByteArray());
        {
            // The block destroys the object before the check, so neither opening nor closing with
            // false may leave a file behind.
            ZConfig config(m_path, false);
        }
        QVERIFY(!QFile::exists(m_file));
        {
            ZConfig config(m_path, true);
        }
        QVERIFY(QFile::exists(m_file));
        QCOMPARE(m_tree.read(m_path), QByteArray());
    }

    // Two objects on one file: each flush stores its own writes on top of the other's.
    void flushKeepsChangesOfOtherWriters()
    {
        fixture("[App]\nname0 = a\n");
        // Both objects read the file before either one saves. The copy in settings therefore lacks
        // name1, and its flush has to read the file again or it would drop that key.
        ZConfig settings(m_path, false);
        ZConfig favourites(m_path, false);
        favourites.writeEntry("App", "name1", "b");
        QVERIFY(favourites.flush());
        settings.writeEntry("Font", "ListFontSize", 16);
        QVERIFY(settings.flush());
        QCOMPARE(m_tree.read(m_path), "[App]\nname0 = a\nname1 = b\n\n[Font]\nListFontSize = 16\n");
        // The flush also brings the other object's key into this one's memory, not just into the
        // file.
        QCOMPARE(settings.readEntry("App", "name1"), "b");
    }

    // Another program rewrote the file in place (same inode) after this object read it: the
    // flush reads it again and keeps that change, whether its size or only its time tells.
    void flushKeepsInPlaceChangesOfOtherPrograms_data()
    {
        QTest::addColumn<QByteArray>("changed");
        QTest::newRow("another size") << QByteArray("[App]\nname0 = abc\n");
        QTest::newRow("the same size, another time") << QByteArray("[App]\nname0 = b\n");
    }
    void flushKeepsInPlaceChangesOfOtherPrograms()
    {
        QFETCH(QByteArray, changed);
        fixture("[App]\nname0 = a\n");
        const ino_t before = inode(m_file);
        ZConfig settings(m_path, false);
        writeFile(m_file, changed);
        // The first entry leaves the access time alone; the second moves the modification time on
        // by five seconds. A quick rewrite could otherwise fall within the same clock tick, and
        // the row with the same size would then have nothing to tell it apart by.
        const struct timespec later[2] = {{0, UTIME_OMIT}, {fileStatus(m_file).st_mtime + 5, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(m_file).constData(), later, 0), 0);
        // Guards the premise of the test: with another inode, the change could be noticed without
        // looking at size or time.
        QCOMPARE(inode(m_file), before);
        settings.writeEntry("Font", "ListFontSize", 16);
        QVERIFY(settings.flush());
        QCOMPARE(m_tree.read(m_path), changed + "\n[Font]\nListFontSize = 16\n");
    }

    // file: a file of the program's own (given as is) or a handset path.
    void flushThatCannotCreate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("own");
        QTest::newRow("parent is a file") << "/file/test.cfg" << false;
        QTest::newRow("parent missing") << "/missing/test.cfg" << false;
        QTest::newRow("under /proc") << "/proc/self/test.cfg" << true;
    }
    void flushThatCannotCreate()
    {
        QFETCH(QString, file);
        QFETCH(bool, own);
        m_tree.write("/file", "not a folder");
        // Handset rows are mapped here and then opened as OwnFile too, so path is the real name in
        // all rows and the check for existence below looks at the right place.
        const QString path = own ? file : m_tree.file(file);
        ZConfig config(ZConfig::OwnFile{path}, false);
        config.writeEntry("G", "K", "v");
        QVERIFY(!config.flush());
        QVERIFY(!QFile::exists(path));
        // A failed flush does not throw the write away; the object still reads it.
        QCOMPARE(config.readEntry("G", "K"), "v");
    }

    // A link at the file's name: one to a file of the handset is followed and that file
    // replaced; one to a file outside the handset, or one that leads nowhere, fails the flush,
    // and nothing outside changes or appears.
    void linkAtTheName_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("targetThere");
        QTest::addColumn<bool>("flushed");
        QTest::newRow("to a file of the handset") << true << true << true;
        QTest::newRow("to a file outside") << false << true << false;
        QTest::newRow("dangling, into the handset") << true << false << false;
        QTest::newRow("dangling, outside") << false << false << false;
    }
    void linkAtTheName()
    {
        QFETCH(bool, inside);
        QFETCH(bool, targetThere);
        QFETCH(bool, flushed);
        QTemporaryDir outside;
        const QString target =
            inside ? m_tree.file("/ezxlocal/elsewhere.cfg") : outside.filePath("elsewhere.cfg");
        const QByteArray old = "[G]\nK = old\n";
        QFile::remove(m_file);
        // The target inside the handset outlives a row, since the tree is shared, so a file left
        // from before would spoil the dangling rows. The outside folder is new for each row.
        QFile::remove(target);
        // The folder must be there for the link to be made; fixture(), which otherwise writes the
        // file, is not used here.
        m_tree.makeFolder("/ezxlocal/download/appwrite/setup");
        if (targetThere)
            writeFile(target, old);
        QVERIFY(QFile::link(target, m_file));

        ZConfig config(m_path, false);
        config.writeEntry("G", "K", "new");
        QCOMPARE(config.flush(), flushed);
        // The link must still be a link to the same target after the flush. A rename onto the
        // link's own name would have put a plain file in its place.
        QCOMPARE(QFileInfo(m_file).symLinkTarget(), target);
        QCOMPARE(QFileInfo::exists(target), targetThere);
        if (targetThere)
            QCOMPARE(fileBytes(target), flushed ? QByteArray("[G]\nK = new\n") : old);
        // Lists hidden files, so that a leftover companion would show. QDir::System is needed for
        // the dangling rows, because Qt counts a broken link as a system entry and would leave it
        // out.
        QCOMPARE(
            QDir(m_tree.file("/ezxlocal/download/appwrite/setup"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"test.cfg"});
        QFile::remove(m_file);
        QFile::remove(target);
    }

    // A full disk, real for root too: a file size limit makes the write of the companion fail.
    void flushThatCannotWriteKeepsOldFile()
    {
        const QString path = "/cannotwrite/kx.cfg";
        const QByteArray old = "# old\n[General]\nLng = English.lng\n";
        m_tree.write(path, old);
        ZConfig config(path, false);
        // 8192 characters are well above the 1024 bytes allowed further down, while the old file
        // would fit. The write of the new content is thus sure to hit the limit.
        config.writeEntry("Task", "FiltrProcList", QString(8192, QLatin1Char('!')));

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. When
        // it is ignored, the write just fails with an error that flush can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit goes down. The hard limit stays, so a process without privileges can
        // raise the soft one again afterwards.
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked only after limit and signal handler are restored. A
        // QVERIFY here could return early and leave the rest of the run under the small limit.
        const bool flushed = config.flush();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!flushed);
        QCOMPARE(m_tree.read(path), old);
        QCOMPARE(QDir(m_tree.file("/cannotwrite")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"kx.cfg"});

        // The entry is still pending after the failure, so a second flush stores it without
        // another writeEntry.
        QVERIFY(config.flush());
        QCOMPARE(ZConfig(path, false).readEntry("Task", "FiltrProcList").size(), 8192);
        QCOMPARE(ZConfig(path, false).readEntry("General", "Lng"), "English.lng");
    }

    // A program's own file (found from its own path, outside the handset tree) is opened as
    // named; nothing appears in the tree.
    void ownFileIsNotMapped()
    {
        QTemporaryDir appDir;
        const QString file = appDir.filePath("lng/English.lng");
        QVERIFY(QDir().mkpath(appDir.filePath("lng")));
        writeFile(file, "[Info]\nLNG = English\n");

        ZConfig language(ZConfig::OwnFile{file}, false);
        QCOMPARE(language.readEntry("Info", "LNG"), "English");
        QVERIFY(language.writeEntry("Info", "Author", "me"));
        QVERIFY(language.flush());
        QCOMPARE(fileBytes(file), "[Info]\nLNG = English\nAuthor = me\n");
        // Looks at the place where the path would lie if it had been mapped below the handset
        // root.
        QVERIFY(!QFileInfo::exists(m_tree.file(file)));

        // The same path taken as a handset path names a file in the tree, which is absent.
        QCOMPARE(ZConfig(file, false).readEntry("Info", "LNG", "absent"), "absent");
    }

    // A handset path names the file below the handset root, mapped once.
    void handsetPathIsMapped()
    {
        fixture("[General]\nLng = Russian.lng\n");
        ZConfig settings(m_path, false);
        QCOMPARE(settings.readEntry("General", "Lng"), "Russian.lng");
        QVERIFY(settings.writeEntry("General", "Lng", "English.lng"));
        QVERIFY(settings.flush());
        QCOMPARE(m_tree.read(m_path), "[General]\nLng = English.lng\n");
        // m_file already includes the root, so mapping it again would name a path with the root in
        // it twice. Nothing may have been written there.
        QVERIFY(!QFileInfo::exists(m_tree.file(m_file)));
        QCOMPARE(ZConfig(ZConfig::OwnFile{m_file}, false).readEntry("General", "Lng"),
                 "English.lng");
    }

    // Names that a reading would not give back, or that would add lines: refused, and the file
    // stays as it was.
    void hostileNamesAreRefused_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        // Written as it stands with the value x, this name would become three lines: "Evil = 1",
        // "[G]" and "K = x".
        QTest::newRow("line break in a key") << "G"
                                             << "Evil = 1\n[G]\nK";
        QTest::newRow("carriage return in a key") << "G"
                                                  << "K\rX";
        QTest::newRow("line break in a group") << "G]\nK = 2\n[H"
                                               << "K";
        QTest::newRow("] in a group") << "A]B"
                                      << "K";
        // The line would read "K=1 = x", and since the first = ends the key, it would come back as
        // K with the value "1 = x".
        QTest::newRow("= in a key") << "G"
                                    << "K=1";
        QTest::newRow("leading blank in a group") << " G"
                                                  << "K";
        QTest::newRow("trailing blank in a group") << "G "
                                                   << "K";
        QTest::newRow("leading blank in a key") << "G"
                                                << " K";
        QTest::newRow("trailing tab in a key") << "G"
                                               << "K\t";
        // A no-break space counts as white space in Unicode, so it is refused at the end of a name
        // just like a plain blank or a tab.
        QTest::newRow("trailing no-break space in a key") << "G" << QStringLiteral(u"K\u00A0");
        QTest::newRow("key starting with #") << "G"
                                             << "#K";
        QTest::newRow("key starting with ;") << "G"
                                             << ";K";
        QTest::newRow("key starting with [") << "G"
                                             << "[K";
        QTest::newRow("empty group") << ""
                                     << "K";
        QTest::newRow("null group") << QString() << "K";
        QTest::newRow("empty key") << "G"
                                   << "";
        QTest::newRow("byte order mark before a group") << QStringLiteral(u"\uFEFFG") << "K";
        QTest::newRow("byte order mark before a key") << "G" << QStringLiteral(u"\uFEFFK");
        // The length 3 keeps the NUL and the X after it; without a length the string would end at
        // K.
        QTest::newRow("NUL in a key") << "G" << QString::fromLatin1("K\0X", 3);
        QTest::newRow("escape sequence in a group") << "G\x1b[2J"
                                                    << "K";
        // Half of a surrogate pair has no UTF-8 form, so the file could not hold this name in a
        // way that reads back the same.
        QTest::newRow("lone surrogate in a key") << "G" << QString(QChar(0xD800)) + "K";
    }
    void hostileNamesAreRefused()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        const QByteArray before = "[G]\nK = v\n";
        fixture(before);
        const ino_t file = inode(m_file);
        {
            ZConfig config(m_path, false);
            // The text, number and bool forms of writeEntry must each refuse the name, so a check
            // in just one of them is not enough.
            QVERIFY(!config.writeEntry(group, key, "x"));
            QVERIFY(!config.writeEntry(group, key, 1));
            QVERIFY(!config.writeEntry(group, key, true));
            QCOMPARE(config.readEntry(group, key, "default"), "default");
            QCOMPARE(config.groupList(), QStringList{"G"});
            // A refused write leaves nothing to store, so the flush succeeds, and the unchanged
            // inode below shows that the file was not even replaced.
            QVERIFY(config.flush());
        }
        QCOMPARE(m_tree.read(m_path), before);
        QCOMPARE(inode(m_file), file);
        QCOMPARE(ZConfig(m_path, false).readEntry("G", "K"), "v");
    }

    // Names with inner blanks, other scripts and the characters that only matter elsewhere in
    // a line read back as written, and a second save adds nothing.
    void plainNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::newRow("inner blanks") << "Group with  blanks"
                                      << "key with\tblanks";
        QTest::newRow("Cyrillic") << QStringLiteral(u"Диспетчер задач")
                                  << QStringLiteral(u"Имя ключа");
        QTest::newRow("Chinese") << QStringLiteral(u"任务管理器") << QStringLiteral(u"名称");
        // A sign is barred only where it would end or change the line. A group may hold = # ; and
        // [ but no ], while a key may hold ] and, after its first character, # ; and [, but no =.
        QTest::newRow("signs inside") << "a[b=c#;d"
                                      << "a]b#c;d[e";
        QTest::newRow("signs first in a group") << "#[;="
                                                << "K";
        QTest::newRow("inner byte order mark")
            << QStringLiteral(u"G\uFEFF") << QStringLiteral(u"K\uFEFF");
    }
    void plainNamesRoundTrip()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        fixture("[G]\nK = v\n");
        // The second round opens the file saved by the first and writes the same value. If the
        // name were not recognised on reading, a second line would be added and the count at the
        // end would be 2.
        for (int save = 0; save < 2; ++save) {
            ZConfig config(m_path, false);
            QVERIFY(config.writeEntry(group, key, "value"));
            QVERIFY(config.flush());
        }
        const ZConfig config(m_path, false);
        QCOMPARE(config.readEntry(group, key), "value");
        QCOMPARE(config.readEntry("G", "K"), "v");
        QCOMPARE(config.groupList(), (QStringList{"G", group}));
        QCOMPARE(m_tree.read(m_path).count(key.toUtf8() + " = value"), 1);
    }

    // After each write the object reads what a fresh reading of the saved file gives, also where
    // duplicates, nameless sections and trailing lines make the index work.
    void writesReadAsAFreshReading()
    {
        // Laid out to be awkward: a comment after the last key of A, a header without its ] whose
        // K belongs to no group, a second [A] with its own L, and a section C with other line
        // endings than the rest.
        fixture("[A]\nK = 1\n# tail of A\n[B\nK = nameless\n[A]\nK = 3\nL = dup\n"
                "[C]\r\nK = 4\r\n\r\n");
        const QStringList probes{"A", "B", "C", "D"};
        const QStringList keys{"K", "L", "M"};
        ZConfig config(m_path, false);
        // Triples of group, key and value. Group D is absent until the fourth one, so the fresh
        // readings cover the file both before and after a group is added.
        const QStringList writes{"A", "L", "a1", "C", "M", "c1", "A", "K", "a2",
                                 "D", "K", "d1", "A", "M", "a3", "C", "K", "c2"};
        for (int i = 0; i + 2 < writes.size(); i += 3) {
            QVERIFY(config.writeEntry(writes[i], writes[i + 1], writes[i + 2]));
            QVERIFY(config.flush());
            // Opened anew after each save, so it knows only what is in the file. Comparing all
            // twelve pairs of group and key catches an index in config that has shifted by a line.
            const ZConfig fresh(m_path, false);
            QCOMPARE(config.groupList(), fresh.groupList());
            for (const QString &group : probes) {
                for (const QString &key : keys)
                    QCOMPARE(config.readEntry(group, key, "-"), fresh.readEntry(group, key, "-"));
            }
        }
        // L = a1 lands in the first [A], above the comment, although the later [A] has an L. Added
        // lines in A end in \n and those in C in \r\n, as their neighbours do. D gets no extra
        // blank line, as the file already ended with one.
        QCOMPARE(m_tree.read(m_path), "[A]\nK = a2\nL = a1\nM = a3\n# tail of A\n[B\nK = nameless\n"
                                      "[A]\nK = 3\nL = dup\n[C]\r\nK = c2\r\nM = c1\r\n\r\n"
                                      "[D]\r\nK = d1\r\n");
    }

    // Two programs saving different keys of one file at once: each finds its last save still
    // there before its next one, and both last values survive.
    void concurrentSavesLoseNothing()
    {
        fixture("[Shared]\nKeep = 1\n");
        const int saves = 300;
        QProcess savers[2];
        const QString keys[2] = {"First", "Second"};
        for (int i = 0; i < 2; ++i) {
            savers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Both savers are started first and wait on their standard input, so that closing it
            // below sets them off almost together and their saves overlap.
            savers[i].start(ZCONFIG_SAVER, {m_path, "Shared", keys[i], QString::number(saves)});
            QVERIFY(savers[i].waitForStarted());
        }
        for (QProcess &saver : savers)
            saver.closeWriteChannel(); // both start saving now
        for (QProcess &saver : savers) {
            QVERIFY(saver.waitForFinished(100000));
            QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
            QCOMPARE(saver.exitCode(), 0);
        }
        const ZConfig config(m_path, false);
        // Each saver's last value equals the number of saves it was asked for, so a lost final
        // save would show as a smaller number or the default 0.
        QCOMPARE(config.readNumEntry("Shared", "First"), saves);
        QCOMPARE(config.readNumEntry("Shared", "Second"), saves);
        QCOMPARE(config.readNumEntry("Shared", "Keep"), 1);
        QCOMPARE(config.groupList(), QStringList{"Shared"});
        // Two files would mean that a save left its companion behind.
        QCOMPARE(QDir(QFileInfo(m_file).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"test.cfg"});
    }

    // A saver killed between writing the new file and renaming it over the old one: the old
    // file is whole and the next save goes through, keeping it.
    void aCrashBeforeTheRenameLeavesTheOldFileWhole()
    {
        const QByteArray old = "# old\n[General]\nLng = English.lng\n";
        fixture(old);
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The preloaded library puts its own rename functions before those of the C library in the
        // saver only. This test process keeps the normal ones.
        environment.insert("LD_PRELOAD", CRASH_AT_RENAME);
        // Just the file name, without folders, because the library compares it with the part after
        // the last slash of the rename target.
        environment.insert("HANDSET_CRASH_RENAME_ONTO", QFileInfo(m_file).fileName());
        // A sanitizer's runtime would refuse to come after the preloaded library.
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(ZCONFIG_SAVER, {m_path, "Task", "Saved", "1"});
        QVERIFY(saver.waitForStarted());
        saver.closeWriteChannel();
        QVERIFY(saver.waitForFinished(100000));
        // An end by signal counts as CrashExit. A normal exit would mean that the saver never
        // asked to rename anything onto this name, and the checks below would prove nothing.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        QCOMPARE(m_tree.read(m_path), old);
        // It died with the new file written whole beside the old one, about to rename it.
        const QDir folder(QFileInfo(m_file).path());
        const QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        // Checked before the list is indexed below, and a failure returns here, so both positions
        // exist.
        QCOMPARE(left.size(), 2);
        const QString companion = folder.filePath(left.at(left.at(0) == "test.cfg" ? 1 : 0));
        QCOMPARE(fileBytes(companion), old + "\n[Task]\nSaved = 1\n");

        ZConfig config(m_path, false);
        // The companion holds Saved = 1, but only the real file is read, so the entry is missing
        // and gives -1.
        QCOMPARE(config.readNumEntry("Task", "Saved", -1), -1);
        config.writeEntry("Task", "Saved", 2);
        QVERIFY(config.flush());
        QCOMPARE(m_tree.read(m_path), old + "\n[Task]\nSaved = 2\n");
        // Also shows that the next save left the dead saver's companion alone. It has to go, since
        // other tests expect test.cfg to be the only file in this folder.
        QVERIFY(QFile::remove(companion));
    }

    // A save keeps the permissions of the file it replaces.
    void saveKeepsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0664") << 0664;
    }
    void saveKeepsMode()
    {
        QFETCH(int, mode);
        fixture("[G]\nK = v\n");
        QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner)); // any other mode first
        // chmod is not subject to the umask, so 0664 is set exactly, whatever the umask of the
        // run.
        QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), mode_t(mode)), 0);
        ZConfig config(m_path, false);
        QVERIFY(config.writeEntry("G", "K", "changed"));
        QVERIFY(config.flush());
        // The mask drops the file type bits of st_mode and keeps the permission bits with setuid,
        // setgid and sticky.
        QCOMPARE(int(fileStatus(m_file).st_mode & 07777), mode);
        QCOMPARE(ZConfig(m_path, false).readEntry("G", "K"), "changed");
    }

    // Root saving another user's file leaves it that user's.
    void rootSaveKeepsOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can save a file that belongs to another user");
        fixture("[G]\nK = v\n");
        const QByteArray name = QFile::encodeName(m_file);
        const uid_t nobody = 65534;
        // chown takes plain numbers, so no account with this id has to exist. A file newly created
        // by root would belong to root, so a save by rename has to hand over user and group
        // itself.
        QCOMPARE(::chown(name.constData(), nobody, nobody), 0);
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        ZConfig config(m_path, false);
        QVERIFY(config.writeEntry("G", "K", "changed"));
        QVERIFY(config.flush());
        const struct stat after = fileStatus(m_file);
        QCOMPARE(after.st_uid, nobody);
        QCOMPARE(after.st_gid, gid_t(nobody));
        QCOMPARE(int(after.st_mode & 07777), 0640);
        QCOMPARE(m_tree.read(m_path), "[G]\nK = changed\n");
    }

    // The shipped tree holds what the programs read from it (read in place, never written).
    void sampleHandsetTree()
    {
        const QString sample = HANDSET_SOURCE_DIR "/data/handset";
        const QString system = sample + HandsetFiles::systemConfig();
        QCOMPARE(
            ZConfig(ZConfig::OwnFile{system}, false).readEntry("SYS_SYSTEM_SET", "LanguageType"),
            "en-us");
        // Looks at the raw bytes as well, so the line must stand at the start of a line with
        // single blanks around its =, a form that the reading above would not insist on.
        QVERIFY(fileBytes(system).contains("\nLanguageType = en-us\n"));

        const ZConfig registry(
            ZConfig::OwnFile{sample + "/usr/data_resource/preloadapps/SysRegistry"}, false);
        QStringList programs;
        for (const QString &group : registry.groupList()) {
            const QString exec = registry.readEntry(group, "Exec");
            programs.append(exec);
            // fromString gives a null id for text that is no valid UUID and for an empty one, so a
            // missing AppID fails here as well.
            QVERIFY(!QUuid::fromString(registry.readEntry(group, "AppID")).isNull());
            QVERIFY(!registry.readEntry(group, "Name").isEmpty());
            // The default -1 differs from the expected 0, so a missing or unreadable AppType fails
            // instead of passing unnoticed.
            QCOMPARE(registry.readNumEntry(group, "AppType", -1), 0);
            const QHash<QString, QString> elsewhere{
                {"kvm", "/usr/SYSjava"}, {"alarmd", "/ezxlocal/download/mystuff/alarmd"}};
            // Programs live in a folder of their own name unless the table says otherwise: filer
            // has to give /usr/SYSqtapp/filer, but kvm gives /usr/SYSjava.
            QCOMPARE(registry.readEntry(group, "Directory"),
                     elsewhere.value(exec, "/usr/SYSqtapp/" + exec));
            for (const char *key : {"SimpleIcon", "Icon", "BigIcon"}) {
                const QString icon = registry.readEntry(group, key);
                // An icon entry may be missing or empty, but one that is named must exist as a
                // file in the sample tree. The message prints the path, as the loop would not tell
                // which one failed.
                QVERIFY2(icon.isEmpty() || QFileInfo(sample + icon).isFile(), qPrintable(icon));
            }
        }
        // Fixes both the set and the order of the registry's groups, so adding, removing or moving
        // a program there means changing this list too.
        QCOMPARE(programs, (QStringList{"kestrel", "filer", "corvid", "powermenu", "kvm", "phone",
                                        "viewer", "flowplayer", "sdlgame", "alarmd"}));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; without it the meta-object code would be missing at link time.
HANDSET_TEST_MAIN(QCoreApplication, TestZConfig)
#include "test_zconfig.moc"
