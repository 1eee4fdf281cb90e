#pragma once

#include "widgets/zscrollpanel.h"

// A form: rows added one below the other, across the form's width or at their own width.
// Up and Down move the focus from one row that takes it (check box, combo box, button, ...) to
// the next and scroll it into view; where no such row lies that way, they scroll the form.
class ZFormContainer : public ZScrollPanel
{
    Q_OBJECT
public:
    // flags and widgetClass are the handset's widget flags and form skin; one look serves all.
    explicit ZFormContainer(QWidget *parent = nullptr, int flags = 0, int widgetClass = 0);

    // Adds child as the form's next row: across the form's width when fitWidth is set,
    // otherwise at the child's own width.
    void addChild(QWidget *child, bool fitWidth = true);
    // Inserts child as row index; -1 or past the end adds it last.
    void insertChild(QWidget *child, int index, bool fitWidth = true);
    // Places child at x, y like a panel, outside the rows.
    using ZScrollPanel::addChild;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // A row of the form and the widget in it that takes the focus.
    struct Row {
        QWidget *row;
        QWidget *target;
    };
    QList<Row> focusableRows() const;
    int focusedRow(const QList<Row> &rows) const;
    void focusRow(const Row &row, Qt::FocusReason reason);
    void moveFocus(int direction);
};
