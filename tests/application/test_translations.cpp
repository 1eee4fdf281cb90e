#include "application/zapplication.h"
#include "application/zsystemtranslator.h"
#include "dialogs/zmessagedlg.h"
#include "dialogs/znumpickerdlg.h"
#include "dialogs/zsinglecapturedlg.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetfiles.h"
#include "widgets/zsoftkey.h"

#include <functional>
#include <memory>

#include <QTest>

// Makes one dialog of the toolkit.
using MakeDialog = std::function<QWidget *()>;
// Lets a test table hold the function in a QVariant, which addColumn and QFETCH need. It has to
// stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(MakeDialog)

namespace
{

// The file manager's window asks its own context for the soft-key texts.
class GUI : public QObject
{
    Q_OBJECT
public:
    // tr() looks texts up under the class name, so the class has to be called GUI to share a
    // context with the translate("GUI", ...) calls.
    static QString text(const char *id) { return tr(id); }
};

const QString systemConfig = HandsetFiles::systemConfig();

// The line goes in whole, so a row can vary the spacing around "=" or, with an empty one, leave
// the language out.
QByteArray configWithLanguage(const QByteArray &line)
{
    return "[SYS_SYSTEM_SET]\nTimeFormat = 24\n" + line + "\n";
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theApplicationAnswersInEnglishWithoutAConfiguration()
    {
        // The test program's handset root is empty: no system configuration.
        QCOMPARE(QCoreApplication::translate("GUI", "TXT_RID_SOFTKEY_OPTIONS"), "Options");
        QCOMPARE(GUI::text("TXT_RID_SOFTKEY_BACK"), "Back");
    }

    void softKeyTextsInTheHandsetsLanguage_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("texts");
        const QStringList english{"Options", "Select", "Back"};
        QTest::newRow("Russian") << configWithLanguage("LanguageType = ru")
                                 << QStringList{"Опции", "Выбрать", "Назад"};
        QTest::newRow("Ukrainian")
            << configWithLanguage("LanguageType = uk") << QStringList{"Опції", "Вибрати", "Назад"};
        QTest::newRow("Chinese") << configWithLanguage("LanguageType=cn")
                                 << QStringList{"选项", "选择", "返回"};
        QTest::newRow("English") << configWithLanguage("LanguageType = en-us") << english;
        QTest::newRow("another code") << configWithLanguage("LanguageType = de") << english;
        QTest::newRow("codes are exact") << configWithLanguage("LanguageType = RU") << english;
        QTest::newRow("no LanguageType") << configWithLanguage("") << english;
        // The key counts in its own group alone: "ru" under another heading must still give
        // English.
        QTest::newRow("in another group")
            << QByteArray("[SYS_OTHER]\nLanguageType = ru\n") << english;
        QTest::newRow("unreadable bytes")
            << configWithLanguage("LanguageType = \xff\xfe") << english;
    }
    void softKeyTextsInTheHandsetsLanguage()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, texts);
        FixtureTree tree({{systemConfig, config}});
        ZSystemTranslator translator;
        // Qt asks the translator installed last before the earlier ones, so this one takes
        // precedence over the application's.
        QCoreApplication::installTranslator(&translator);
        const QStringList shown{GUI::text("TXT_RID_SOFTKEY_OPTIONS"),
                                GUI::text("TXT_RID_SOFTKEY_SELECT"),
                                QCoreApplication::translate("GUI", "TXT_RID_SOFTKEY_BACK")};
        // An identifier without a text shows as itself, as does any other text.
        const QString unknown = QCoreApplication::translate("GUI", "TXT_RID_SOFTKEY_NOSUCH");
        const QString plain = GUI::text("Options");
        // Done ahead of the comparisons, because a failing QCOMPARE returns from the test at once.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, texts);
        QCOMPARE(unknown, "TXT_RID_SOFTKEY_NOSUCH");
        QCOMPARE(plain, "Options");
    }

    // The toolkit's own dialogs speak the handset's language on their keys.
    void dialogKeysInTheHandsetsLanguage_data()
    {
        using Make = MakeDialog;
        // Rows carry a function and not a finished dialog, since the dialog has to be built inside
        // the test, while the Russian translator is installed.
        QTest::addColumn<Make>("make");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("text entry") << Make([] { return new ZSingleCaptureDlg({}, "Rename"); })
                                    << QStringList{"ОК", "Отмена"};
        QTest::newRow("number picker")
            << Make([] { return new ZNumPickerDlg(2); }) << QStringList{"ОК", "Отмена"};
        QTest::newRow("question") << Make([] {
            return new ZMessageDlg("Delete", "Sure?", ZMessageDlg::YesNo);
        }) << QStringList{"Да", "Нет"};
        // A message with a single key must leave the right soft key empty.
        QTest::newRow("message") << Make([] {
            return new ZMessageDlg("Done", "Saved", ZMessageDlg::JustOk);
        }) << QStringList{"ОК", ""};
    }
    void dialogKeysInTheHandsetsLanguage()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QStringList, keys);
        FixtureTree tree({{systemConfig, configWithLanguage("LanguageType = ru")}});
        ZSystemTranslator translator;
        QCoreApplication::installTranslator(&translator);
        const std::unique_ptr<QWidget> dialog(make());
        // The key texts are read after this, so they must have been set while the dialog was being
        // built.
        QCoreApplication::removeTranslator(&translator);
        const auto *softKey = dialog->findChild<ZSoftKey *>();
        QVERIFY(softKey);
        QCOMPARE((QStringList{softKey->text(ZSoftKey::Left), softKey->text(ZSoftKey::Right)}),
                 keys);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestTranslations)

#include "test_translations.moc"
