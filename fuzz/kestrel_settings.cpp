// The task manager's settings file: every number loads within what the settings dialog offers;
// loading it, saving the settings and loading them again gives the same settings (a carriage
// return inside a text is written as a blank, as ZConfig writes every line break), and the
// favourites' group of the file stays as it was.

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fuzzroot.h"
#include "platform/zconfig.h"

namespace
{
struct Snapshot {
    QList<bool> flags;
    QList<int> numbers;
    QStringList texts;
    bool operator==(const Snapshot &other) const
    {
        return flags == other.flags && numbers == other.numbers && texts == other.texts;
    }
};

Snapshot snapshotOf(const ZSettings &s)
{
    return {{s.sendReaisePhone, s.sendGoToIDLE, s.filtrProc, s.showJavaIcon, s.showNativIcon,
             s.showAppNoWindow, s.showIconOnRunApp, s.showInfoByGreen, s.killByC, s.timeInCaption,
             s.userFont},
            {s.panelFontSize, s.listFontSize, s.panelColor.red(), s.panelColor.green(),
             s.panelColor.blue()},
            {QString(s.filtrProcList).replace(QLatin1Char('\r'), QLatin1Char(' ')),
             QString(s.lng).replace(QLatin1Char('\r'), QLatin1Char(' '))}};
}

bool within(int value, ZConfig::Range range)
{
    return value >= range.minimum && value <= range.maximum;
}

QStringList favouritesOf()
{
    const ZConfig file(QLatin1String(ZSettings::configFile), false);
    QStringList values;
    for (int slot = 0; slot < 20; ++slot) {
        for (const char *key : {"name", "run", "icon"})
            values << file.readEntry(QStringLiteral("App"),
                                     QLatin1String(key) + QString::number(slot),
                                     QStringLiteral("\n"));
    }
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    root.write(QLatin1String(ZSettings::configFile), file);
    const QString program = root.file(QStringLiteral("/app/kestrel"));

    ZLanguage language;
    ZSettings settings(language, program);
    FUZZ_CHECK(settings.panelColor.isValid());
    FUZZ_CHECK(within(settings.panelFontSize, ZSettings::panelFontRange));
    FUZZ_CHECK(within(settings.listFontSize, ZSettings::listFontRange));
    const Snapshot loaded = snapshotOf(settings);
    const QStringList favourites = favouritesOf();
    FUZZ_CHECK(settings.saveSettings());

    ZLanguage languageAgain;
    const ZSettings again(languageAgain, program);
    FUZZ_CHECK(snapshotOf(again) == loaded);
    FUZZ_CHECK(favouritesOf() == favourites);
    return 0;
}
