#pragma once

#include <QString>

// The handset's language, named by a code in the system configuration.
namespace HandsetLanguage
{
enum Language { English, Russian, Ukrainian, Chinese };

// "ru" Russian, "uk" Ukrainian, "cn" Chinese, any other code English.
Language fromCode(const QString &code);

// The code the system configuration names (LanguageType of group SYS_SYSTEM_SET); fallback
// when it names none or cannot be read.
QString systemCode(const QString &fallback);
} // namespace HandsetLanguage
