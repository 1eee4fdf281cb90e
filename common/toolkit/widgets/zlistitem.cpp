/*
 * Turns layout strings into shared cell lists and keeps the data of single rows. The setters store
 * a text, picture or check mark and then call changed(), which does nothing in a plain row and in
 * a list's row calls the list. A row holds its list's pointer from construction on, so the list
 * hears of changes even before the row is inserted.
 */
#include "widgets/zlistitem.h"

#include "widgets/zlistbox.h"

#include <map>

const ZListLayout *ZListLayout::get(const QString &layout)
{
    // Few distinct layouts exist in a program; each is parsed once and kept for the run (a
    // map's entries stay where they are, so rows may point at them).
    static std::map<QString, ZListLayout> cache;
    const auto found = cache.find(layout);
    if (found != cache.end())
        return &found->second;
    ZListLayout *parsed = &cache[layout];
    const QStringList tokens = layout.split(QLatin1Char('%'), Qt::SkipEmptyParts);
    // The first I, M or C in a token fixes its kind, and the digits on either side form the width.
    // "%16I%M%C" splits into "16I", "M" and "C": an icon of 16, then a text and a check box of
    // width 0.
    for (const QString &token : tokens) {
        Cell cell{Text, 0};
        bool known = false;
        QString digits;
        for (const QChar c : token) {
            if (c.isDigit()) {
                digits += c;
            } else if (!known &&
                       (c == QLatin1Char('I') || c == QLatin1Char('M') || c == QLatin1Char('C'))) {
                known = true;
                cell.kind = c == QLatin1Char('I') ? Icon : c == QLatin1Char('M') ? Text : Check;
            }
        }
        if (!known)
            continue;
        cell.width = digits.toInt();
        parsed->hasCheck = parsed->hasCheck || cell.kind == Check;
        parsed->cells.append(cell);
    }
    // A layout without a usable cell, the empty string included, becomes one text cell.
    if (parsed->cells.isEmpty())
        parsed->cells.append(Cell{Text, 0});
    return parsed;
}

ZListItem::ZListItem(const QString &layout) : layoutText(layout) {}

ZListItem::~ZListItem() = default;

ZListItem::SubItem &ZListItem::sub(int index)
{
    // Sub-items may be filled in any order: index 3 on an empty row makes four, the first three
    // blank.
    if (index >= subs.size())
        subs.resize(index + 1);
    return subs[index];
}

void ZListItem::setPixmap(int index, const QPixmap &pixmap)
{
    if (index < 0)
        return;
    sub(index).pixmap = pixmap;
    changed();
}

QPixmap ZListItem::getPixmap(int index) const
{
    return index >= 0 && index < subs.size() ? subs.at(index).pixmap : QPixmap();
}

void ZListItem::appendSubItem(int index, const QString &text, bool, const QPixmap *pixmap)
{
    if (index < 0)
        return;
    SubItem &s = sub(index);
    s.text = text;
    if (pixmap)
        s.pixmap = *pixmap;
    changed();
}

void ZListItem::setSubItem(int index, const QString &text)
{
    if (index < 0)
        return;
    sub(index).text = text;
    changed();
}

QString ZListItem::getSubItemText(int index) const
{
    return index >= 0 && index < subs.size() ? subs.at(index).text : QString();
}

void ZListItem::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    changed();
}

ZListBoxItem::ZListBoxItem(ZListBox *listBox, const QString &layout)
    : ZListItem(layout), box(listBox)
{
}

ZListBoxItem::~ZListBoxItem()
{
    if (box)
        box->forget(this);
}

void ZListBoxItem::changed()
{
    if (box)
        box->itemChanged(this);
}

ZSettingItem::ZSettingItem(ZListBox *listBox, const QString &layout, int type)
    : ZListBoxItem(listBox, layout), itemType(type)
{
}
