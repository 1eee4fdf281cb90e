#pragma once

#include "platform/handsetlanguage.h"

#include <QString>
#include <QTranslator>

// The system's own texts for the handset's text identifiers ("TXT_RID_SOFTKEY_OPTIONS", ...),
// in the handset's language: LanguageType of group SYS_SYSTEM_SET in the system configuration,
// "ru" Russian, "uk" Ukrainian, "cn" Chinese, any other code (or none) English. The language is
// read once, when the translator is made. The identifiers are one name space of the handset, so
// they are answered in every context; anything else is left to the next translator, so Qt
// shows the identifier itself where there is no text. ZApplication installs one.
class ZSystemTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit ZSystemTranslator(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    HandsetLanguage::Language lang;
};
