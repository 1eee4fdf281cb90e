/*
 * Tests the about dialog on a program folder made for each test. A data-driven test puts logo
 * files of known sizes into that folder and then reads back the width of the picture shown. A
 * second test compares the title and labels, then closes the dialog with a key. The folder must be
 * complete before the dialog is built, as the dialog gets its settings and texts at that moment.
 */
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"

#include "ui/zaboutdialog.h"
#include "widgets/zimage.h"
#include "widgets/zlabel.h"

#include <QTest>

class TestAboutDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Which logo shows, told apart by the size each file was written with.
    void logo_data()
    {
        QTest::addColumn<bool>("userLogo");
        QTest::addColumn<bool>("defaultLogo");
        QTest::addColumn<int>("shownSize");
        QTest::newRow("both: the user's") << true << true << 30;
        QTest::newRow("default only") << false << true << 40;
        QTest::newRow("user's only") << true << false << 30;
        QTest::newRow("neither: empty") << false << false << 0;
    }
    void logo()
    {
        QFETCH(bool, userLogo);
        QFETCH(bool, defaultLogo);
        QFETCH(int, shownSize);
        KestrelFolder app;
        // The copied folder may bring a default logo of its own, which would show in the rows that
        // want none.
        QFile::remove(app.file("Kestrel.png"));
        if (userLogo)
            writePicture(app.file("Kestrel3_usr.png"), 30);
        if (defaultLogo)
            writePicture(app.file("Kestrel.png"), 40);
        ZAboutDialog dlg(*app.settings, app.language);
        const auto *image = dlg.findChild<ZImage *>();
        QVERIFY(image);
        // A null pixmap has width 0, which is what the row without logos expects.
        QCOMPARE(image->pixmap().width(), shownSize);
        // The rest is there whatever the logo.
        QCOMPARE(dlg.findChildren<ZLabel *>().size(), 7);
    }

    void showsItsTextsAndClosesWithOk()
    {
        KestrelFolder app;
        ZAboutDialog dlg(*app.settings, app.language);
        QCOMPARE(dlg.windowTitle(), app.language.dlgAbout);
        QStringList texts;
        for (const ZLabel *label : dlg.findChildren<ZLabel *>())
            texts << label->text();
        // Three labels are compared exactly; the other four of the seven need only hold some text.
        QCOMPARE(texts.mid(0, 3), (QStringList{"Kestrel", "ver. 0.4", "Platform: EZX-E8"}));
        for (const QString &credit : texts.mid(3))
            QVERIFY2(!credit.isEmpty(), "a credit line is empty");
        const auto run = KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys({"SoftLeft"}));
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 1);
        QVERIFY(!dlg.isVisible());
    }
};

HANDSET_TEST_MAIN(ZApplication, TestAboutDialog)
#include "test_aboutdialog.moc"
