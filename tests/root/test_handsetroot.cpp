/*
 * Checks the mapping between handset paths and host files in both directions, the test for whether
 * a host file lies inside the handset, and that ZConfig keeps to the handset tree. The root is
 * read from EZX_ROOT, which belongs to the whole process, so the cases that set it save the
 * earlier value and put it back as their last step. insideTheHandset() and configFiles() work in a
 * FixtureTree and rely on it for their root.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetroot.h"
#include "platform/zconfig.h"

#include <QTemporaryDir>

class TestHandsetRoot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mapping_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // An empty EZX_ROOT counts as no root at all: the path comes back unchanged and the
        // handset is not a simulated one.
        QTest::newRow("unset root") << QByteArray() << "/mmc/mmca1"
                                    << "/mmc/mmca1";
        QTest::newRow("root") << QByteArray("/tmp/r") << "/mmc/mmca1"
                              << "/tmp/r/mmc/mmca1";
        // Only absolute paths are put below the root; a relative one is left as it is.
        QTest::newRow("relative") << QByteArray("/tmp/r") << "conf.ini"
                                  << "conf.ini";
    }
    void mapping()
    {
        QFETCH(QByteArray, root);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("EZX_ROOT");
        qputenv("EZX_ROOT", root);
        QCOMPARE(handsetPath(path), expected);
        // The same on bytes, for a name that is no text too.
        QCOMPARE(handsetPath(path.toUtf8() + "\xff"), expected.toUtf8() + "\xff");
        QCOMPARE(isSimulatedHandset(), !root.isEmpty());
        qputenv("EZX_ROOT", before);
    }

    // The way back from a file to the handset path a user sees.
    void inverse_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device") << QByteArray() << "/mmc/mmca1/a"
                                << "/mmc/mmca1/a";
        // The result is cleaned even without a root: the double slash, the "." and the "b/.." all
        // drop out.
        QTest::newRow("device, cleaned") << QByteArray() << "/mmc//mmca1/./b/../a"
                                         << "/mmc/mmca1/a";
        QTest::newRow("inside") << QByteArray("/tmp/r") << "/tmp/r/mmc/mmca1"
                                << "/mmc/mmca1";
        // A trailing slash on the root makes no difference, and the root itself maps to "/".
        QTest::newRow("the root itself") << QByteArray("/tmp/r/") << "/tmp/r"
                                         << "/";
        // A null string is the answer for a file that has no handset path.
        QTest::newRow("outside") << QByteArray("/tmp/r") << "/etc/passwd" << QString();
        // "/tmp/rest/mmc" begins with the text "/tmp/r", so comparing prefixes is not enough; the
        // match has to end at a slash.
        QTest::newRow("a sibling with the root's prefix")
            << QByteArray("/tmp/r") << "/tmp/rest/mmc" << QString();
        // This cleans to /tmp/etc, which is outside although the text starts with the root.
        QTest::newRow("climbing out")
            << QByteArray("/tmp/r") << "/tmp/r/mmc/../../etc" << QString();
    }
    void inverse()
    {
        QFETCH(QByteArray, root);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("EZX_ROOT");
        qputenv("EZX_ROOT", root);
        QCOMPARE(handsetPathOf(file), expected);
        // The way back is compared after cleaning, because it leads to the same place and not
        // always to the same spelling: "/mmc//mmca1/./b/../a" returns as "/mmc/mmca1/a".
        if (!expected.isEmpty())
            QCOMPARE(QDir::cleanPath(handsetPath(expected)), QDir::cleanPath(file));
        qputenv("EZX_ROOT", before);
    }

    // Where a file resolves to, with and without a root; a file that cannot be resolved (a
    // dangling link) counts as the caller asks.
    void insideTheHandset_data()
    {
        QTest::addColumn<bool>("withRoot");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asOutside");
        QTest::addColumn<bool>("asInside");
        QTest::newRow("a file inside") << true << "/mmc/mmca1/a" << true << true;
        QTest::newRow("a link inside") << true << "/mmc/mmca1/inside" << true << true;
        QTest::newRow("a link outside") << true << "/mmc/mmca1/outside" << false << false;
        QTest::newRow("a dangling link") << true << "/mmc/mmca1/dangling" << false << true;
        // Without a root the whole file system is the handset, so even the link to /etc counts as
        // inside.
        QTest::newRow("device, a link anywhere") << false << "/mmc/mmca1/outside" << true << true;
        QTest::newRow("device, a dangling link") << false << "/mmc/mmca1/dangling" << false << true;
    }
    void insideTheHandset()
    {
        QFETCH(bool, withRoot);
        QFETCH(QString, file);
        QFETCH(bool, asOutside);
        QFETCH(bool, asInside);
        FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/a", "a"}});
        QVERIFY(QFile::link(tree.file("/mmc/mmca1/a"), tree.file("/mmc/mmca1/inside")));
        QVERIFY(QFile::link("/etc", tree.file("/mmc/mmca1/outside")));
        QVERIFY(QFile::link(tree.file("/nothing"), tree.file("/mmc/mmca1/dangling")));
        // The host path is worked out while the fixture's root is still set; the row may clear it
        // just below.
        const QByteArray host = QFile::encodeName(tree.file(file));
        const QByteArray before = qgetenv("EZX_ROOT");
        if (!withRoot)
            qputenv("EZX_ROOT", "");
        QCOMPARE(liesInsideHandset(host, Unresolvable::Outside), asOutside);
        QCOMPARE(liesInsideHandset(host, Unresolvable::Inside), asInside);
        // Without a second argument, the text form treats an unresolvable file as outside.
        QCOMPARE(liesInsideHandset(QFile::decodeName(host)), asOutside);
        qputenv("EZX_ROOT", before);
    }

    void configFiles()
    {
        QTemporaryDir real;
        const QString realOnly = real.filePath("real.cfg");
        const QString handsetFile = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";
        FixtureTree tree({{handsetFile, "[G]\nK = fixture\n"}});
        {
            QFile f(realOnly);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[G]\nK = real\n");
        }

        ZConfig outside(realOnly, false);
        // The file exists on the host and says "real", so getting the default back shows that it
        // was not read.
        QCOMPARE(outside.readEntry("G", "K", "missing"), "missing");
        outside.writeEntry("G", "K", "changed");
        QVERIFY(!outside.flush());
        QFile realFile(realOnly);
        QVERIFY(realFile.open(QIODevice::ReadOnly));
        // The failed flush must leave the host file byte for byte as it was.
        QCOMPARE(realFile.readAll(), "[G]\nK = real\n");

        ZConfig inside(handsetFile, false);
        QCOMPARE(inside.readEntry("G", "K", "missing"), "fixture");
        inside.writeEntry("G", "K", "changed");
        QVERIFY(inside.flush());
        QCOMPARE(tree.read(handsetFile), "[G]\nK = changed\n");
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestHandsetRoot)
#include "test_handsetroot.moc"
