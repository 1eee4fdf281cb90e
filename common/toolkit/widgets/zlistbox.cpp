#include "widgets/zlistbox.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/listcursor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

// An empty layout string becomes %M. The resulting layout applies to rows that bring no layout
// string of their own.
ZListBox::ZListBox(const QString &layout, QWidget *parent, int, int)
    : QWidget(parent), layoutText(layout.isEmpty() ? QStringLiteral("%M") : layout),
      defaultLayout(ZListLayout::get(layoutText))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ZListBox::ZListBox(QWidget *parent) : ZListBox(QString(), parent) {}

ZListBox::~ZListBox()
{
    deleteRows();
}

void ZListBox::deleteRows()
{
    for (ZListBoxItem *row : std::as_const(rows)) {
        row->listed = false;
        delete row;
    }
    rows.clear();
}

const ZListLayout *ZListBox::layoutOf(const ZListItem *row) const
{
    return row->ownLayout ? row->ownLayout : defaultLayout;
}

void ZListBox::noteIcons(const ZListItem *row)
{
    for (const ZListItem::Cell &cell : row->cells) {
        if (cell.picture && cell.picture->height() > tallestIcon)
            tallestIcon = std::min(cell.picture->height(), 52);
    }
}

void ZListBox::insertItem(ZListBoxItem *row, int at, bool autoHighlight)
{
    if (!row)
        return;
    if (at < 0 || at > rows.size())
        at = int(rows.size());
    rows.insert(at, row);
    row->box = this;
    row->listed = true;
    noteIcons(row);
    if (current >= at)
        ++current;
    else if (current < 0 && autoHighlight && row->isSelectable())
        current = at;
    repaintSoon();
}

// Out of range, item returns null and the delete does nothing.
void ZListBox::removeItem(int at)
{
    delete item(at); // the row leaves the list as it goes
}

void ZListBox::clear()
{
    deleteRows();
    current = -1;
    top = 0;
    tallestIcon = 0;
    update();
}

ZListBoxItem *ZListBox::item(int at) const
{
    return at >= 0 && at < rows.size() ? rows.at(at) : nullptr;
}

// Gives -1 for a row that is not in the list, which forget and sort rely on.
int ZListBox::index(const ZListBoxItem *row) const
{
    return int(rows.indexOf(const_cast<ZListBoxItem *>(row)));
}

// -1 takes the highlight away; other positions out of range are ignored. No signal is emitted, and
// whether the row is selectable is left to the caller.
void ZListBox::setCurrentItem(int at, bool centre)
{
    if (at < -1 || at >= rows.size())
        return;
    current = at;
    ensureVisible(centre);
    update();
}

void ZListBox::checkItem(int at, bool checked)
{
    if (ZListBoxItem *row = item(at))
        row->setChecked(checked);
}

bool ZListBox::itemChecked(int at) const
{
    const ZListBoxItem *row = item(at);
    return row && row->isChecked();
}

QList<ZListBoxItem *> ZListBox::getCheckedItems() const
{
    QList<ZListBoxItem *> checked;
    for (ZListBoxItem *row : rows) {
        if (row->isChecked())
            checked.append(row);
    }
    return checked;
}

void ZListBox::setItemFont(int region, bool highlighted, const QFont &font)
{
    if (region < 0 || region > RegionAll)
        return;
    fonts[region][highlighted] = font;
    fontSet[region][highlighted] = true;
    // A font can change the row height and with it the number of rows that fit, so the scroll
    // position is worked out again.
    ensureVisible();
    update();
}

// Looks for the region's own font, then the one set for RegionAll, then the widget's font. Normal
// and highlighted fonts are separate, so setting one does not affect the other.
QFont ZListBox::itemFont(int region, bool highlighted) const
{
    if (region >= 0 && region < RegionAll && fontSet[region][highlighted])
        return fonts[region][highlighted];
    return fontSet[RegionAll][highlighted] ? fonts[RegionAll][highlighted] : font();
}

QFont ZListBox::fontFor(int textCell, bool lit) const
{
    // Text cells beyond the last separate region share the RegionAll font.
    return itemFont(textCell < RegionAll ? textCell : RegionAll, lit);
}

// A row sorts by the first text cell of its layout; a layout without text cells gives an empty
// key.
static QString sortKey(const ZListItem *row, const ZListLayout *layout)
{
    for (int i = 0; i < layout->cells.size(); ++i) {
        if (layout->cells.at(i).kind == ZListLayout::Text)
            return row->getSubItemText(i);
    }
    return QString();
}

void ZListBox::sort(bool ascending)
{
    // The current row is remembered by pointer because sorting changes the indexes.
    ZListBoxItem *currentRow = item(current);
    std::stable_sort(rows.begin(), rows.end(), [&](ZListBoxItem *a, ZListBoxItem *b) {
        const QString ka = sortKey(a, layoutOf(a));
        const QString kb = sortKey(b, layoutOf(b));
        int c = ka.compare(kb, Qt::CaseInsensitive);
        // Ties without regard to case are settled by case, so ascending order puts "Apple" before
        // "apple". Fully equal keys keep their present order in both directions.
        if (c == 0)
            c = ka.compare(kb, Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    current = currentRow ? index(currentRow) : -1;
    ensureVisible();
    update();
}

void ZListBox::updateList(int)
{
    // Catches a current index beyond the end; an empty list ends up at -1.
    if (current >= rows.size())
        current = int(rows.size()) - 1;
    ensureVisible();
    update();
}

void ZListBox::forget(ZListBoxItem *row)
{
    const int at = index(row);
    if (at < 0)
        return;
    rows.removeAt(at);
    row->listed = false;
    // Rows below the current one move up; the current row itself gives its place to the
    // next, or to the one above when it was the last.
    if (at < current || current >= rows.size())
        --current;
    ensureVisible();
    update();
}

void ZListBox::itemChanged(ZListBoxItem *row)
{
    noteIcons(row);
    repaintSoon();
}

// Rows come and change by the thousand while a list fills: one repaint asked for covers them
// all, and asking again costs Qt as much as the first time.
void ZListBox::repaintSoon()
{
    if (repaintPending)
        return;
    repaintPending = true;
    update();
}

// All rows share one height, large enough for every region's font in both states, so moving the
// highlight does not shift rows. A 20 pixel font asks for 26 and a 32 pixel icon for 35; the
// larger wins unless ZLook::RowHeight exceeds it.
int ZListBox::rowHeight() const
{
    int text = 0;
    for (int region = 0; region <= RegionAll; ++region) {
        for (int lit = 0; lit < 2; ++lit)
            text = std::max(text, QFontMetrics(itemFont(region, lit)).height());
    }
    return std::max({ZLook::RowHeight, text + 6, tallestIcon + 3});
}

int ZListBox::visibleRows() const
{
    // Counts whole rows only, and at least one even when the widget is lower than a row, which
    // keeps the scroll arithmetic valid.
    return std::max(1, height() / rowHeight());
}

void ZListBox::ensureVisible(bool centre)
{
    // An empty list measures no font: its fonts may still be being set.
    if (rows.isEmpty()) {
        top = 0;
        return;
    }
    const int visible = visibleRows();
    if (current >= 0) {
        if (centre)
            top = current - visible / 2;
        else if (current < top)
            top = current;
        else if (current >= top + visible)
            top = current - visible + 1;
    }
    top = std::clamp(top, 0, std::max(0, int(rows.size()) - visible));
}

void ZListBox::moveCurrent(int step)
{
    current = ListCursor::moved(current, step, int(rows.size()),
                                [this](int row) { return rows.at(row)->isSelectable(); });
    ensureVisible();
    update();
}

void ZListBox::activate(int at)
{
    ZListBoxItem *row = item(at);
    if (!row)
        return;
    // The check mark flips before the signal, so receivers see the new state. The signal comes
    // last, and row is not used after it.
    if (layoutOf(row)->hasCheck)
        row->setChecked(!row->isChecked());
    emit selected(at);
}

void ZListBox::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case HandsetKey::Up:
        moveCurrent(-1);
        break;
    case HandsetKey::Down:
        moveCurrent(1);
        break;
    case HandsetKey::Return:
        activate(current);
        break;
    default:
        // An ignored key goes on to the parent widgets, which is how soft keys reach the window
        // while the list has the focus.
        e->ignore();
        return;
    }
    e->accept();
}

void ZListBox::mousePressEvent(QMouseEvent *e)
{
    // With rows 26 high and top 3, a press at y 60 falls on row 5. The first press makes a row
    // current, a second one on it activates it.
    const int at = top + int(e->position().y()) / rowHeight();
    if (at >= rows.size() || !rows.at(at)->isSelectable())
        return;
    if (at == current)
        activate(at);
    else
        setCurrentItem(at);
}

void ZListBox::wheelEvent(QWheelEvent *e)
{
    // A usual wheel notch of 120 scrolls three rows. current does not follow and may leave the
    // view; the next key move brings it back.
    top -= e->angleDelta().y() / 40;
    top = std::clamp(top, 0, std::max(0, int(rows.size()) - visibleRows()));
    update();
}

void ZListBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ensureVisible();
}

// Shares rowWidth among the cells. The first text cell without a width takes what the others
// leave: in a row of 200 with a 20 pixel check cell and a 50 pixel text, it gets 130. Further text
// cells without a width stay at 0.
QVector<int> ZListBox::cellWidths(const ZListLayout *layout, int rowWidth) const
{
    const int n = int(layout->cells.size());
    QVector<int> widths(n, 0);
    int flex = -1;
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const ZListLayout::Cell &cell = layout->cells.at(i);
        if (cell.kind == ZListLayout::Icon)
            widths[i] = cell.width > 0 ? std::min(cell.width, 64) : ZLook::IconCell + 4;
        else if (cell.kind == ZListLayout::Check)
            widths[i] = cell.width > 0 ? std::min(cell.width, 40) : ZLook::CheckCell + 2;
        else if (cell.width > 0)
            widths[i] = cell.width;
        else if (flex < 0)
            flex = i;
    }
    // When every text cell has a width, the first one gives up its own and stretches, so the row
    // is still filled.
    if (flex < 0) {
        for (int i = 0; i < n && flex < 0; ++i) {
            if (layout->cells.at(i).kind == ZListLayout::Text)
                flex = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i != flex)
            used += widths.at(i);
    }
    if (flex >= 0)
        widths[flex] = std::max(0, rowWidth - used);
    // Cells that do not fit are cut at the row's right edge.
    int x = 0;
    // For a row of 100, an icon of 60, a flexible text and a fixed text of 50 leave the flexible
    // one 0 and cut the last to 40.
    for (int i = 0; i < n; ++i) {
        widths[i] = std::clamp(widths.at(i), 0, std::max(0, rowWidth - x));
        x += widths.at(i);
    }
    return widths;
}

void ZListBox::setElideMode(Qt::TextElideMode mode)
{
    elideMode = mode;
    update();
}

// The width of a row: the list's, less the scroll bar when the rows do not all fit.
int ZListBox::rowWidth() const
{
    // Compares the row count with the whole rows that fit, so the scroll bar's space is kept free
    // only when there is something to scroll.
    return int(rows.size()) > visibleRows() ? ZLook::scrollTrack(rect()).left() - 1 : width();
}

// Text cells keep 3 pixels free on either side.
QString ZListBox::cellText(const ZListBoxItem *row, int subItem, int cellWidth,
                           const QFont &font) const
{
    return QFontMetrics(font).elidedText(row->getSubItemText(subItem), elideMode,
                                         std::max(0, cellWidth - 6));
}

QString ZListBox::shownText(int index, int subItem) const
{
    const ZListBoxItem *row = item(index);
    if (!row)
        return QString();
    const ZListLayout *layout = layoutOf(row);
    if (subItem < 0 || subItem >= layout->cells.size() ||
        layout->cells.at(subItem).kind != ZListLayout::Text)
        return QString();
    // Fonts go by position among the text cells, not among all cells: after a check cell and a
    // text, the next text is number 1. The same count and the same width less 2 are used in
    // paintRow.
    int textCell = 0;
    for (int i = 0; i < subItem; ++i)
        textCell += layout->cells.at(i).kind == ZListLayout::Text ? 1 : 0;
    const QVector<int> widths = cellWidths(layout, rowWidth() - 2);
    return cellText(row, subItem, widths.at(subItem), fontFor(textCell, index == current));
}

void ZListBox::paintRow(QPainter &p, const ZListBoxItem *row, const QRect &r, bool lit) const
{
    const ZListLayout *layout = layoutOf(row);
    const QVector<int> widths = cellWidths(layout, r.width() - 2);
    if (lit)
        ZLook::drawHighlight(p, r);
    // The 2 pixel inset matches the 2 taken off the width above.
    int x = r.left() + 2;
    int textCell = 0;
    for (int i = 0; i < layout->cells.size(); ++i) {
        const QRect cell(x, r.top(), widths.at(i), r.height());
        x += widths.at(i);
        switch (layout->cells.at(i).kind) {
        case ZListLayout::Icon: {
            QPixmap pix = row->getPixmap(i);
            if (pix.isNull())
                break;
            // Icons are only scaled down, never up, and keep a pixel free on each side.
            if (pix.width() > cell.width() - 2 || pix.height() > cell.height() - 2)
                pix = pix.scaled(cell.size() - QSize(2, 2), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
            p.drawPixmap(cell.left() + (cell.width() - pix.width()) / 2,
                         cell.top() + (cell.height() - pix.height()) / 2, pix);
            break;
        }
        case ZListLayout::Check:
            ZLook::drawCheckBox(p, cell, row->isChecked(), lit);
            break;
        case ZListLayout::Text:
            // The font must be set before cellText below, which measures with p.font().
            p.setFont(fontFor(textCell++, lit));
            p.setPen(lit ? ZLook::accentText() : ZLook::text());
            ZLook::drawElidedText(p, cell.adjusted(3, 0, -3, 0),
                                  cellText(row, i, cell.width(), p.font()));
            break;
        }
    }
}

void ZListBox::paintEvent(QPaintEvent *)
{
    repaintPending = false;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int h = rowHeight();
    const int n = int(rows.size());
    const QRect track = ZLook::scrollTrack(rect());
    const int widthOfRows = rowWidth();
    for (int i = top, y = 0; i < n && y < height(); ++i, y += h) {
        const QRect r(0, y, widthOfRows, h);
        ZLook::drawSeparator(p, 4, widthOfRows - 4, y + h - 1);
        paintRow(p, rows.at(i), r.adjusted(0, 0, 0, -1), i == current);
    }
    ZLook::drawScrollThumb(p, track, top, visibleRows(), n);
}
