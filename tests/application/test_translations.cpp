#include "fixturetree.h"
#include "handsettest.h"
#include "zapplication.h"
#include "zsystemtranslator.h"

#include <QTest>

namespace
{

// The file manager's window asks its own context for the soft-key texts.
class GUI : public QObject
{
    Q_OBJECT
public:
    static QString text(const char *id) { return tr(id); }
};

const QString systemConfig = QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_system.cfg");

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
        QCoreApplication::installTranslator(&translator);
        const QStringList shown{GUI::text("TXT_RID_SOFTKEY_OPTIONS"),
                                GUI::text("TXT_RID_SOFTKEY_SELECT"),
                                QCoreApplication::translate("GUI", "TXT_RID_SOFTKEY_BACK")};
        // An identifier without a text shows as itself, as does any other text.
        const QString unknown = QCoreApplication::translate("GUI", "TXT_RID_SOFTKEY_NOSUCH");
        const QString plain = GUI::text("Options");
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, texts);
        QCOMPARE(unknown, "TXT_RID_SOFTKEY_NOSUCH");
        QCOMPARE(plain, "Options");
    }
};

HANDSET_TEST_MAIN(ZApplication, TestTranslations)

#include "test_translations.moc"
