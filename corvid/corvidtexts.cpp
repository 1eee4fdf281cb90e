#include "corvidtexts.h"

#include "appobj.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/regularfile.h"

#include <QList>

namespace
{
const char languageLine[] = "LanguageType = ";
const char defaultLanguage[] = "en-us";

// The handset's language code, empty when the configuration names none.
QByteArray handsetLanguage()
{
    const QByteArray config = RegularFile::bytes(handsetPath(HandsetFiles::systemConfig()));
    for (const QByteArray &line : config.split('\n')) {
        if (line.startsWith(languageLine))
            return line.mid(int(sizeof(languageLine)) - 1);
    }
    return {};
}

// A code that would lead the file name out of the program's folder is no language.
bool isLanguageCode(const QByteArray &code)
{
    return !code.isEmpty() && !code.contains('/');
}

// A text cut to the bytes the program uses, at a whole UTF-8 character.
QString shownText(const QByteArray &text)
{
    return QString::fromUtf8(cutToWidth(text, CorvidTexts::maxTextBytes));
}
} // namespace

CorvidTexts::CorvidTexts(const QString &appBaseDir) : appBaseDir(appBaseDir) {}

QString CorvidTexts::languageFile(const QString &appBaseDir)
{
    const QByteArray code = handsetLanguage();
    const QByteArray chosen = isLanguageCode(code) ? code : QByteArray(defaultLanguage);
    return appBaseDir + QLatin1Char('_') + QString::fromUtf8(chosen) + QStringLiteral(".lng");
}

QByteArray CorvidTexts::readconfig(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty() && line.startsWith(key))
            return line.mid(key.size());
    }
    return {};
}

QString CorvidTexts::lc(const char *key)
{
    if (!loaded) {
        loaded = true;
        // The language file is the program's own: its path is never a handset path.
        localeBuf = RegularFile::bytes(languageFile(appBaseDir));
    }
    const QByteArray value =
        localeBuf.isEmpty() ? QByteArray() : readconfig(localeBuf, QByteArray(key) + " = ");
    return shownText(value.isEmpty() ? QByteArray(key) : value);
}
