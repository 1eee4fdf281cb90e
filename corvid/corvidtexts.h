#pragma once

#include <QByteArray>
#include <QString>

// The Java manager's user texts: a language file beside the program, named by the program's
// path as started + "_" + the handset's language code + ".lng", one "KEY = text" a line.
class CorvidTexts
{
public:
    // Texts are used up to this many bytes.
    static constexpr int maxTextBytes = 255;

    // appBaseDir: the program's own path, its first command-line word.
    explicit CorvidTexts(const QString &appBaseDir);

    // The text for key, or the key itself when the language file has none. The file is
    // chosen and read at the first call.
    QString lc(const char *key);

    // The language file for this program path and the handset's language.
    static QString languageFile(const QString &appBaseDir);
    // The rest of the first line of text that begins with key; empty when none does.
    static QByteArray readconfig(const QByteArray &text, const QByteArray &key);

private:
    QString appBaseDir;
    bool loaded = false;
    QByteArray localeBuf;
};
