#include "widgets/zlistitem.h"

#include "widgets/zlistbox.h"

#include <map>
#include <utility>

const ZListLayout *ZListLayout::get(const QString &layout)
{
    // Few distinct layouts exist in a program; each is parsed once and kept for the run (a
    // map's entries stay where they are, so rows may point at them).
    static std::map<QString, ZListLayout> cache;
    // A list's rows mostly ask for the layout the row before asked for.
    static const std::pair<const QString, ZListLayout> *last = nullptr;
    if (last && last->first == layout)
        return &last->second;
    auto found = cache.find(layout);
    if (found == cache.end())
        found = cache.emplace(layout, parse(layout)).first;
    last = &*found;
    return &last->second;
}

ZListLayout ZListLayout::parse(const QString &layout)
{
    ZListLayout parsed;
    const QStringList tokens = layout.split(QLatin1Char('%'), Qt::SkipEmptyParts);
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
        parsed.hasCheck = parsed.hasCheck || cell.kind == Check;
        parsed.cells.append(cell);
    }
    if (parsed.cells.isEmpty())
        parsed.cells.append(Cell{Text, 0});
    return parsed;
}

ZListItem::ZListItem(const QString &layout, const ZListLayout *shownLayout)
    : layoutText(layout), ownLayout(layout.isEmpty() ? nullptr : ZListLayout::get(layout))
{
    if (const ZListLayout *made = ownLayout ? ownLayout : shownLayout)
        cells.resize(made->cells.size());
}

ZListItem::~ZListItem() = default;

ZListItem::Cell &ZListItem::cell(int index)
{
    if (index >= cells.size())
        cells.resize(index + 1);
    return cells[index];
}

const ZListItem::Cell *ZListItem::cellAt(int index) const
{
    return index >= 0 && index < cells.size() ? &cells.at(index) : nullptr;
}

void ZListItem::setPixmap(int index, const QPixmap &pixmap)
{
    if (index < 0)
        return;
    cell(index).picture = pixmap;
    changed();
}

QPixmap ZListItem::getPixmap(int index) const
{
    const Cell *c = cellAt(index);
    return c && c->picture ? *c->picture : QPixmap();
}

void ZListItem::appendSubItem(int index, QString text, bool, const QPixmap *pixmap)
{
    if (index < 0)
        return;
    Cell &c = cell(index);
    c.text = std::move(text);
    if (pixmap)
        c.picture = *pixmap;
    changed();
}

void ZListItem::setSubItem(int index, QString text)
{
    if (index < 0)
        return;
    cell(index).text = std::move(text);
    changed();
}

QString ZListItem::getSubItemText(int index) const
{
    const Cell *c = cellAt(index);
    return c ? c->text : QString();
}

void ZListItem::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    changed();
}

ZListBoxItem::ZListBoxItem(ZListBox *listBox, const QString &layout)
    : ZListItem(layout, listBox ? listBox->defaultLayout : nullptr), box(listBox)
{
}

ZListBoxItem::~ZListBoxItem()
{
    if (listed)
        box->forget(this);
}

void ZListBoxItem::changed()
{
    if (listed)
        box->itemChanged(this);
}

ZSettingItem::ZSettingItem(ZListBox *listBox, const QString &layout, int type)
    : ZListBoxItem(listBox, layout), itemType(type)
{
}
