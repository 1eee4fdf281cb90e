#include "widgets/zformcontainer.h"

#include "platform/handsetkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

ZFormContainer::ZFormContainer(QWidget *parent, int /*flags*/, int widgetClass)
    : ZScrollPanel(parent, nullptr, 0, widgetClass)
{
    auto *rows = new QVBoxLayout(canvas());
    // Rows reach from edge to edge and keep their own padding, so fixed-width rows as wide
    // as the screen fit.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
}

void ZFormContainer::addChild(QWidget *child, bool fitWidth)
{
    insertChild(child, -1, fitWidth);
}

void ZFormContainer::insertChild(QWidget *child, int index, bool fitWidth)
{
    auto *rows = static_cast<QVBoxLayout *>(canvas()->layout());
    // The stretch stays last, so that short forms keep their rows at the top.
    const int end = rows->count() - 1;
    rows->insertWidget(index < 0 || index > end ? end : index, child, 0,
                       fitWidth ? Qt::Alignment() : Qt::AlignLeft);
    child->show();
}

// The widget of row that takes the focus: the row itself, or the first widget inside it.
static QWidget *focusTarget(QWidget *row)
{
    const auto takesFocus = [](const QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled();
    };
    if (takesFocus(row))
        return row;
    const QList<QWidget *> inside = row->findChildren<QWidget *>();
    for (QWidget *widget : inside)
        if (takesFocus(widget) && widget->isVisibleTo(row))
            return widget;
    return nullptr;
}

QList<ZFormContainer::Row> ZFormContainer::focusableRows() const
{
    QList<Row> rows;
    const QLayout *layout = canvas()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *row = layout->itemAt(i)->widget();
        if (!row || !row->isVisibleTo(canvas()))
            continue;
        if (QWidget *target = focusTarget(row))
            rows.append(Row{row, target});
    }
    return rows;
}

int ZFormContainer::focusedRow(const QList<Row> &rows) const
{
    const QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < rows.size(); ++i)
        if (focus && (focus == rows[i].row || rows[i].row->isAncestorOf(focus)))
            return i;
    return -1;
}

void ZFormContainer::focusRow(const Row &row, Qt::FocusReason reason)
{
    row.target->setFocus(reason);
    ensureWidgetVisible(row.row, 0, 0);
}

void ZFormContainer::moveFocus(int direction)
{
    const QList<Row> rows = focusableRows();
    const int at = focusedRow(rows);
    if (rows.isEmpty())
        scrollStep(direction);
    else if (at < 0)
        focusRow(direction > 0 ? rows.first() : rows.last(), Qt::OtherFocusReason);
    else if (at + direction < 0 || at + direction >= rows.size())
        scrollStep(direction); // past the last row (or above the first) texts may still show
    else
        focusRow(rows[at + direction], Qt::OtherFocusReason);
}

void ZFormContainer::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == HandsetKey::Up || key == HandsetKey::Down) {
        moveFocus(key == HandsetKey::Up ? -1 : 1);
        return;
    }
    ZScrollPanel::keyPressEvent(event);
}

void ZFormContainer::focusInEvent(QFocusEvent *event)
{
    // The form hands the focus on to the row that had it last, else to its first row that
    // takes it; a form of texts keeps it and scrolls.
    const QList<Row> rows = focusableRows();
    if (rows.isEmpty()) {
        ZScrollPanel::focusInEvent(event);
        return;
    }
    const QWidget *last = canvas()->focusWidget();
    for (const Row &row : rows) {
        if (last && (last == row.row || row.row->isAncestorOf(last))) {
            focusRow(row, event->reason());
            return;
        }
    }
    focusRow(rows.first(), event->reason());
}
