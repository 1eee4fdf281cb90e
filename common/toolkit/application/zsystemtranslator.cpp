/*
 * Looks a text identifier up in a small fixed table and returns its text in the language chosen at
 * construction. The search is linear and compares whole identifiers, case included.
 */
#include "application/zsystemtranslator.h"

#include "platform/handsetlanguage.h"

#include <cstring>

namespace
{

struct Text {
    // The language value indexes texts directly, so their order must match it: index 0 of
    // TXT_RID_SOFTKEY_BACK gives "Back".
    const char *id;
    // English, Russian, Ukrainian, Chinese, in UTF-8.
    const char *texts[4];
};

const Text texts[] = {
    {"TXT_RID_SOFTKEY_OPTIONS", {"Options", "Опции", "Опції", "选项"}},
    {"TXT_RID_SOFTKEY_SELECT", {"Select", "Выбрать", "Вибрати", "选择"}},
    {"TXT_RID_SOFTKEY_BACK", {"Back", "Назад", "Назад", "返回"}},
    {"TXT_RID_SOFTKEY_OK", {"OK", "ОК", "ОК", "确定"}},
    {"TXT_RID_SOFTKEY_CANCEL", {"Cancel", "Отмена", "Скасувати", "取消"}},
    {"TXT_RID_SOFTKEY_YES", {"Yes", "Да", "Так", "是"}},
    {"TXT_RID_SOFTKEY_NO", {"No", "Нет", "Ні", "否"}},
};

} // namespace

ZSystemTranslator::ZSystemTranslator(QObject *parent)
    : QTranslator(parent), lang(HandsetLanguage::fromCode(HandsetLanguage::systemCode(QString())))
{
}

QString ZSystemTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return QString();
    for (const Text &text : texts) {
        if (std::strcmp(text.id, sourceText) == 0)
            return QString::fromUtf8(text.texts[lang]);
    }
    // A null string, unlike an empty one, makes Qt ask the next translator.
    return QString();
}
