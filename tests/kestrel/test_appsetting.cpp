/*
 * Drives the settings dialog and its number pop-up with keys, and compares what they show with
 * what ends up in the settings object and the config file. Most tests write a config into a
 * handset tree first, then build the program folder, which reads the settings, and then the
 * dialog. Edits reach the settings and the file on OK and are dropped on Cancel. The key lists
 * count steps through the dialog's rows, so they depend on the order of its controls. The number
 * pop-up is also tested alone, without a config.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"

#include "dialogs/zcolorcontrol.h"
#include "dialogs/zcombobox.h"
#include "platform/zconfig.h"
#include "ui/zappsetting.h"
#include "ui/znumselect.h"
#include "widgets/zcheckbox.h"
#include "widgets/zlabel.h"
#include "widgets/zpressbutton.h"

#include <QTest>

namespace
{

const QString config = QString::fromLatin1(ZSettings::configFile);

// A config with two size marks for fileWith to fill in. The [App] group is foreign to this dialog
// and serves to show that saving keeps it. There is no [General] group, so no language is chosen.
const QByteArray storedFile = "[App]\n"
                              "name0 = Clock\n"
                              "run0 = {a}\n"
                              "icon0 = clock.png\n"
                              "\n"
                              "[Task]\n"
                              "FiltrProc = 1\n"
                              "ShowJavaIcon = 0\n"
                              "\n"
                              "[Font]\n"
                              "ListFontSize = %LIST%\n"
                              "PanelFontSize = %PANEL%\n";

// Works on a copy, since replace changes the array it is called on. The same call also gives the
// text to expect when a file must be unchanged.
QByteArray fileWith(int listSize, int panelSize)
{
    return QByteArray(storedFile)
        .replace("%LIST%", QByteArray::number(listSize))
        .replace("%PANEL%", QByteArray::number(panelSize));
}

// Finds a box by its exact text, so callers pass the text from the loaded language. Gives null
// when no box has it, and the callers use the result unchecked.
ZCheckBox *checkBoxOf(const ZAppSetting &dlg, const QString &text)
{
    for (ZCheckBox *box : dlg.findChildren<ZCheckBox *>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

QStringList buttonTexts(const ZAppSetting &dlg)
{
    // One "title=size" string for each button, list font first and panel font second; fontPicker
    // relies on that order when it picks by index.
    QStringList texts;
    for (const ZPressButton *button : dlg.findChildren<ZPressButton *>())
        texts << button->title() + QLatin1Char('=') + button->text();
    return texts;
}

// The texts of the pop-up's labels, its instruction text among them.
QStringList labelsOf(const ZNumSelect &picker)
{
    QStringList texts;
    for (const ZLabel *label : picker.findChildren<ZLabel *>())
        texts << label->text();
    return texts;
}

// For 0 the list is empty, so it can be joined into a longer key list without a special case.
QStringList downs(int n)
{
    return QStringList(n, QStringLiteral("Down"));
}

// Down steps from the first row to the list font button, and one more to the panel's.
const int toListFont = 11;

} // namespace

class TestAppSetting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheSettings()
    {
        // Both sizes lie outside their ranges on purpose: 40 is above the list's 25, and 3 is
        // below the panel's 6.
        FixtureTree tree({{config, fileWith(40, 3)}});
        KestrelFolder app;
        ZAppSetting dlg(*app.settings, app.language);
        QCOMPARE(dlg.windowTitle(), app.language.dlgSetting);
        // FiltrProc on: its box, which shows all processes, unchecked.
        QVERIFY(!checkBoxOf(dlg, app.language.procFilter)->isChecked());
        QVERIFY(!checkBoxOf(dlg, app.language.javaIcon)->isChecked());
        // The config has no key for this box or the next, so what they show are the defaults: this
        // one on, the other off.
        QVERIFY(checkBoxOf(dlg, app.language.nativIcon)->isChecked());
        QVERIFY(!checkBoxOf(dlg, app.language.killC)->isChecked());
        // Sizes stored out of the pickers' ranges show held at their ends.
        QCOMPARE(buttonTexts(dlg), (QStringList{app.language.listFontSize + "=25",
                                                app.language.panelFontSize + "=6"}));
        const auto *languages = dlg.findChild<ZComboBox *>();
        QCOMPARE(languages->title(), app.language.lang);
        QCOMPARE(languages->currentText(), QStringLiteral("English"));
        QCOMPARE(dlg.findChild<ZColorControl *>()->caption(), app.language.color);
    }

    // The same edits (the first box ticked, the list font two up), then OK or Cancel.
    void acceptedOrCancelled_data()
    {
        QTest::addColumn<QString>("closingKey");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "SoftLeft" << 1;
        QTest::newRow("Cancel") << "SoftRight" << 0;
    }
    void acceptedOrCancelled()
    {
        QFETCH(QString, closingKey);
        QFETCH(int, result);
        FixtureTree tree({{config, fileWith(16, 14)}});
        KestrelFolder app;
        ZAppSetting dlg(*app.settings, app.language);
        // Return ticks the first box, eleven Downs reach the list font button, and Return opens
        // its picker. Two Ups take 16 to 18 and SoftLeft accepts the picker. The closing key then
        // goes to the dialog itself, so both rows differ in nothing but that last key.
        const QStringList keys = QStringList{"Return"} + downs(toListFont) +
                                 QStringList{"Return", "Up", "Up", "SoftLeft", closingKey};
        const auto run = KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys(keys));
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, result);
        // Cancel is checked in both places: the file must be the same byte for byte, and the
        // settings in memory must not have taken over the edits, not even the size accepted in the
        // picker.
        if (result == 0) {
            QCOMPARE(tree.read(config), fileWith(16, 14));
            QVERIFY(app.settings->filtrProc);
            QCOMPARE(app.settings->listFontSize, 16);
            return;
        }
        // The box has the opposite sense of the setting: ticking it shows all processes, so
        // filtrProc turns false and 0 is stored.
        QVERIFY(!app.settings->filtrProc);
        QCOMPARE(app.settings->listFontSize, 18);
        const ZConfig file(config, false);
        QCOMPARE(file.readEntry("Task", "FiltrProc"), QStringLiteral("0"));
        QCOMPARE(file.readEntry("Font", "ListFontSize"), QStringLiteral("18"));
        // The panel size was not edited and must come back as it was; OK must not mix up the two
        // sizes.
        QCOMPARE(file.readEntry("Font", "PanelFontSize"), QStringLiteral("14"));
        QCOMPARE(file.readEntry("Task", "ShowJavaIcon"), QStringLiteral("0"));
        // The language box untouched: the file it shows as current.
        QCOMPARE(file.readEntry("General", "Lng"), QStringLiteral("English.lng"));
        // These keys belong to the favourites, so saving has to change its own keys and leave the
        // rest of the file in place.
        QCOMPARE(file.readEntry("App", "name0"), QStringLiteral("Clock"));
        QCOMPARE(file.readEntry("App", "run0"), QStringLiteral("{a}"));
    }

    // A language chosen and saved but not loaded yet (no restart since): the box starts on it,
    // so OK keeps it, and the dialog says when it takes effect, in the loaded language.
    void languageBoxStartsOnTheChosenFile_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Russian chosen") << QByteArray("Russian.lng") << "Русский";
        QTest::newRow("none chosen: the loaded file") << QByteArray() << "English";
    }
    void languageBoxStartsOnTheChosenFile()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QString, shown);
        // With nothing chosen the line is "Lng = " with an empty value, which must count as no
        // choice. KestrelFolder loads English in both rows, so "Русский" in the box can come from
        // nowhere but this setting.
        FixtureTree tree({{config, "[General]\nLng = " + chosen + "\n"}});
        KestrelFolder app;
        ZAppSetting dlg(*app.settings, app.language);
        QCOMPARE(dlg.findChild<ZComboBox *>()->currentText(), shown);
        QStringList labels;
        for (const ZLabel *label : dlg.findChildren<ZLabel *>())
            labels << label->text();
        // The expected text is English even in the Russian row, because English is the language
        // loaded.
        QVERIFY2(labels.contains("The language changes at the next start"),
                 qPrintable(labels.join('|')));
        QCOMPARE(KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys({"SoftLeft"})).result, 1);
        // Pressing OK without touching the box writes the name of the file it stands on:
        // Russian.lng stays, and the empty value becomes English.lng.
        QCOMPARE(ZConfig(config, false).readEntry("General", "Lng").toUtf8(),
                 chosen.isEmpty() ? QByteArray("English.lng") : chosen);
    }

    // The pickers hold the sizes within 6 to 25 (list) and 6 to 30 (panel); a cancelled pick
    // keeps the size.
    void fontPicker_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QStringList>("pickerKeys");
        QTest::addColumn<int>("shown");
        // The stored 40 is first held at 25, the top of the list's range, and Up can't go past it.
        QTest::newRow("list above range, Up") << 40 << false << QStringList{"Up", "SoftLeft"} << 25;
        QTest::newRow("list at 6, Down") << 6 << false << QStringList{"Down", "SoftLeft"} << 6;
        QTest::newRow("panel at 30, Up") << 30 << true << QStringList{"Up", "SoftLeft"} << 30;
        QTest::newRow("panel below range, Down")
            << 3 << true << QStringList{"Down", "SoftLeft"} << 6;
        // 25 is where the list font ends; the step to 26 shows that the panel's picker has the
        // wider range.
        QTest::newRow("panel 25, Up") << 25 << true << QStringList{"Up", "SoftLeft"} << 26;
        // Cancelling gives back the size the button already showed, which is the held 25 and not
        // the stored 40.
        QTest::newRow("cancelled: a stored 40 stays held at 25")
            << 40 << false << QStringList{"Up", "SoftRight"} << 25;
    }
    void fontPicker()
    {
        QFETCH(int, stored);
        QFETCH(bool, panel);
        QFETCH(QStringList, pickerKeys);
        QFETCH(int, shown);
        // Both fonts get the same stored size, so a row can test either button with one number;
        // the flag panel decides which one.
        FixtureTree tree({{config, fileWith(stored, stored)}});
        KestrelFolder app;
        ZAppSetting dlg(*app.settings, app.language);
        // The last SoftRight is meant for the dialog and not for the picker, which the row's own
        // keys have closed by then.
        const QStringList keys = downs(toListFont + (panel ? 1 : 0)) + QStringList{"Return"} +
                                 pickerKeys + QStringList{"SoftRight"};
        QStringList texts;
        const auto run = KeyDriver::execWhile(&dlg, [&] {
            // Sends everything but the closing key, so that the button texts are read while the
            // dialog is still open with the picker's outcome in it.
            QVERIFY(KeyDriver::pressAll(keys.mid(0, keys.size() - 1)));
            texts = buttonTexts(dlg);
            KeyDriver::press("SoftRight");
        });
        QVERIFY(run.closedInTime);
        // value() gives an empty string when the list is too short, so if the keys failed and
        // texts was never filled, this comparison fails without reading out of bounds.
        QCOMPARE(texts.value(panel ? 1 : 0),
                 (panel ? app.language.panelFontSize : app.language.listFontSize) +
                     QLatin1Char('=') + QString::number(shown));
    }

    void numberPicker_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("untouched") << 0 << QStringList{"SoftLeft"} << 1 << 0 << "Priority: 0";
        QTest::newRow("accepted after a move")
            << -3 << QStringList{"Right", "Right", "SoftLeft"} << 1 << -1 << "Priority: -1";
        // Left takes 4 to 3, and the 3 stays after the cancel: the pop-up does not go back to its
        // start value. A caller has to look at the result before using value().
        QTest::newRow("cancelled")
            << 4 << QStringList{"Left", "SoftRight"} << 0 << 3 << "Priority: 3";
        // setValue takes 15 as it is, although moving stops at 10, so accepting without a move
        // returns a number outside the range.
        QTest::newRow("outside the range shows until moved")
            << 15 << QStringList{"SoftLeft"} << 1 << 15 << "Priority: 15";
        // The move first brings -19 to the lower end, -10, and then adds one, giving -9. Adding
        // first would give -18, which would be held at -10.
        QTest::newRow("outside the range, moved")
            << -19 << QStringList{"Right", "SoftLeft"} << 1 << -9 << "Priority: -9";
        QTest::newRow("held at the end")
            << 10 << QStringList{"Right", "SoftLeft"} << 1 << 10 << "Priority: 10";
    }
    void numberPicker()
    {
        QFETCH(int, start);
        QFETCH(QStringList, keys);
        QFETCH(int, result);
        QFETCH(int, value);
        QFETCH(QString, label);
        KestrelFolder app;
        ZNumSelect picker(nullptr, app.language.priority + QLatin1Char(':'), app.language);
        // Checked before setValue, so it covers the label of a fresh pop-up, which starts at 0.
        QVERIFY(labelsOf(picker).contains(QStringLiteral("Priority: 0")));
        picker.setValue(start);
        const auto run = KeyDriver::execWithKeys(&picker, KeyDriver::qtKeys(keys));
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, result);
        // Number and label are compared separately, so a move that changes the value without
        // redrawing its text is noticed.
        QCOMPARE(picker.value(), value);
        QVERIFY2(labelsOf(picker).contains(label), qPrintable(labelsOf(picker).join(" | ")));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestAppSetting)
#include "test_appsetting.moc"
