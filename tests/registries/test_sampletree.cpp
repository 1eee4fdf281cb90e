/*
 * Checks the data files of the sample handset against each other: registry records, the document
 * type table, the MIDlet indexes and the icon files that records name. initTestCase() points
 * EZX_ROOT at the source tree before the data functions run, so the paths and the card id they
 * compute already belong to that tree. Each case then reads through the platform's own registry
 * functions and compares what two or more of the files say about one application. The cases write
 * nothing, so they share no changing state and do not depend on their order.
 */
#include "handsettest.h"
#include "platform/handsetroot.h"
#include "platform/midletindex.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"
#include "platform/zconfig.h"

#include <QUuid>

using namespace Registries;

// The registries of the sample handset tree (data/handset) as the programs and the services
// read them: every program of the simulated handset listed where it is linked in, every
// document type opening in a system application, every Java application a suite the indexes
// list.
class TestSampleTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Read only: the shipped tree itself is the handset root.
        qputenv("EZX_ROOT", HANDSET_SOURCE_DIR "/data/handset");
    }

    void listsEveryProgram_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("directory");
        for (const char *program : {"kestrel", "filer", "corvid", "powermenu", "phone", "viewer",
                                    "flowplayer", "sdlgame"})
            QTest::newRow(program) << program << QStringLiteral("/usr/SYSqtapp/") + program;
        // kvm and alarmd have rows of their own because their folders do not follow the loop's
        // pattern, where kestrel gives /usr/SYSqtapp/kestrel.
        QTest::newRow("kvm") << "kvm"
                             << "/usr/SYSjava";
        QTest::newRow("alarmd") << "alarmd"
                                << "/ezxlocal/download/mystuff/alarmd";
    }
    void listsEveryProgram()
    {
        QFETCH(QString, exec);
        QFETCH(QString, directory);
        // Matches are counted instead of stopping at the first, so a second record with the same
        // Exec fails the final comparison just as a missing one does.
        int found = 0;
        for (const Entry &entry : readEntries(systemRegistry())) {
            if (entry.exec != exec)
                continue;
            ++found;
            QCOMPARE(entry.directory, directory);
            QCOMPARE(entry.appType, 0);
            // Text that does not parse gives a null QUuid, so this catches an empty AppID as well
            // as a malformed one.
            QVERIFY(!QUuid::fromString(entry.appId).isNull());
            QVERIFY(!entry.name.isEmpty());
            for (const QString &icon : {entry.simpleIcon, entry.icon, entry.bigIcon}) {
                // An icon may be left out, but one that is named has to exist below the handset
                // root.
                if (!icon.isEmpty())
                    QVERIFY2(QFileInfo::exists(handsetPath(icon)), qPrintable(icon));
            }
        }
        QCOMPARE(found, 1);
    }

    void appIdsAreUnique()
    {
        // The set holds parsed ids, not their text, so two spellings of one id that differ only in
        // case still collide. It spans all three registries: an id shared between phone and card
        // fails too.
        QSet<QUuid> ids;
        for (const QString &registry : {systemRegistry(), installedDB(), cardRegistry()}) {
            for (const Entry &entry : readEntries(registry)) {
                const QUuid id = QUuid::fromString(entry.appId);
                QVERIFY2(!id.isNull() && !ids.contains(id), qPrintable(entry.appId));
                ids.insert(id);
            }
        }
    }

    void opensEveryViewerTypeInTheViewer_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("type");
        for (const char *suffix : {"txt", "log", "png", "jpg", "jpeg", "gif", "bmp"})
            QTest::newRow(suffix) << "Suffixes" << suffix;
        for (const char *mime : {"text/plain", "image/png", "image/jpeg", "image/gif", "image/bmp"})
            QTest::newRow(mime) << "MimeTypes" << mime;
    }
    void opensEveryViewerTypeInTheViewer()
    {
        QFETCH(QString, group);
        QFETCH(QString, type);
        // The table gives an AppID and not a program, so the check takes two steps: the id from
        // the table, then the Exec of the system record with that id.
        const ZConfig table(QStringLiteral("/usr/data_resource/preloadapps/DocumentTypes"), false);
        const QUuid id = QUuid::fromString(table.readEntry(group, type));
        QVERIFY(!id.isNull());
        // Stays empty when no system record has the id, which then fails the comparison with
        // "viewer".
        QString exec;
        for (const Entry &entry : readEntries(systemRegistry())) {
            if (QUuid::fromString(entry.appId) == id)
                exec = entry.exec;
        }
        QCOMPARE(exec, QStringLiteral("viewer"));
    }

    // Each Java application is a whole record whose MIDlet number the index of its storage
    // lists, in its Directory.
    void javaApplicationsAreIndexedSuites_data()
    {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("onCard");
        QTest::newRow("phone memory") << installedDB() << phoneIndex() << false;
        QTest::newRow("memory card")
            << cardRegistry() << cardIndex(QString::fromLatin1(readCardId())) << true;
        QTest::newRow("phone memory, as the task manager opens it")
            << installedDB() << phoneIndexOfTaskManager() << false;
    }
    void javaApplicationsAreIndexedSuites()
    {
        QFETCH(QString, registry);
        QFETCH(QString, index);
        QFETCH(bool, onCard);
        const QList<QByteArray> lines = readLines(registry);
        QVERIFY(!lines.isEmpty());
        // Lines left over after the last whole record would end up in the tail.
        QVERIFY(splitRecords(lines).tail.isEmpty());
        const QList<Entry> entries = readEntries(registry);
        QVERIFY(!entries.isEmpty());
        for (const Entry &entry : entries) {
            QVERIFY(entry.isJava());
            const QByteArray number = groupMidletNumber(lines, entry.group);
            // The number keeps its leading zeros, so its length is fixed at five characters.
            QCOMPARE(number.size(), 5);
            // Exactly one index line may belong to the number: none means the suite is not
            // indexed, two that it is listed twice.
            int listed = 0;
            for (const QByteArray &line : readLines(index)) {
                if (!indexLineBelongsTo(line, number))
                    continue;
                ++listed;
                const IndexLine suite = splitIndexLine(line);
                QCOMPARE(QString::fromUtf8(suite.name), entry.name);
                QCOMPARE(QString::fromUtf8(suite.folder), entry.directory);
                QCOMPARE(suite.onCard(), onCard);
                QVERIFY(QFileInfo::exists(handsetPath(entry.directory) +
                                          QStringLiteral("/Files/MIDlet-1.png")));
            }
            QCOMPARE(listed, 1);
        }
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestSampleTree)
#include "test_sampletree.moc"
