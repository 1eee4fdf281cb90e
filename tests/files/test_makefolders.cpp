// Folders the suite makes on its way to a file (the Java manager's export folder): made where
// missing, never below a link, while folders that exist are used as they are.

#include "fixturetree.h"
#include "handsettest.h"

#include "platform/makefolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMakeFolders : public QObject
{
    Q_OBJECT
private slots:
    void made_data()
    {
        QTest::addColumn<QString>("link");   // a link at /a/b of the tree, to this; none if empty
        QTest::addColumn<QString>("folder"); // the handset path asked for
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("outside"); // what must not appear in the outside folder
        QTest::newRow("nothing there") << ""
                                       << "/a/b/c/d" << true << "";
        QTest::newRow("all there") << ""
                                   << "/a" << true << "";
        QTest::newRow("a link to a folder that has it") << "outside"
                                                        << "/a/b/has" << true << "";
        QTest::newRow("a link, a missing folder below it") << "outside"
                                                           << "/a/b/c/d" << false << "c";
        QTest::newRow("a dangling link") << "outside/gone"
                                         << "/a/b/c" << false << "gone";
        QTest::newRow("a link at the folder itself, dangling") << "outside/gone"
                                                               << "/a/b" << false << "gone";
        QTest::newRow("not a clean path") << ""
                                          << "/a/../x" << false << "";
    }
    void made()
    {
        QFETCH(QString, link);
        QFETCH(QString, folder);
        QFETCH(bool, made);
        QFETCH(QString, outside);
        FixtureTree tree(FixtureTree::Entries{{"/a/", {}}});
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(elsewhere.filePath("outside/has")));
        if (!link.isEmpty())
            QVERIFY(QFile::link(elsewhere.filePath(link), tree.file("/a/b")));
        QCOMPARE(makeFolders(folder), made);
        QCOMPARE(QFileInfo(tree.file(folder)).isDir(), made);
        if (!outside.isEmpty()) {
            QVERIFY(!QFileInfo::exists(elsewhere.filePath("outside/" + outside)));
            QVERIFY(!QFileInfo::exists(elsewhere.filePath(outside)));
        }
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestMakeFolders)
#include "test_makefolders.moc"
