/*
 * Reads the language code from the system configuration and, as a separate step, turns a code into
 * a Language. systemCode returns the code unchecked; fromCode matches case exactly, so "RU" gives
 * English.
 */
#include "platform/handsetlanguage.h"

#include "platform/handsetfiles.h"
#include "platform/zconfig.h"

namespace HandsetLanguage
{
Language fromCode(const QString &code)
{
    if (code == QLatin1String("ru"))
        return Russian;
    if (code == QLatin1String("uk"))
        return Ukrainian;
    if (code == QLatin1String("cn"))
        return Chinese;
    return English;
}

QString systemCode(const QString &fallback)
{
    return ZConfig(HandsetFiles::systemConfig(), false)
        .readEntry(QStringLiteral("SYS_SYSTEM_SET"), QStringLiteral("LanguageType"), fallback);
}
} // namespace HandsetLanguage
