#pragma once

#include "widgets/zlistitem.h"

#include <QFont>
#include <QList>
#include <QWidget>

// A list of rows kept as data (ZListBoxItem) and painted a screenful at a time, so that ten
// thousand rows cost no more to show than ten. Up and Down move the current row (wrapping at
// the ends, skipping rows that are not selectable); the select key (0x1004) toggles the
// current row's check box, if it has one, and emits selected(int). Other keys are left to the
// widgets around the list.
class ZListBox : public QWidget
{
    Q_OBJECT
public:
    // Text regions whose fonts can be set: the first and second text cell of a row, and
    // every text cell.
    enum Region { RegionA = 0, RegionB = 1, RegionAll = 2 };

    // layout is the cell layout of rows that bring none of their own.
    explicit ZListBox(const QString &layout, QWidget *parent = nullptr, int flags = 0,
                      int widgetClass = 40);
    explicit ZListBox(QWidget *parent = nullptr);
    ~ZListBox() override;

    QString layout() const { return layoutText; }

    // Takes item into the list at index; -1 or past the end appends. With autoHighlight the
    // row becomes current when the list has no current row.
    void insertItem(ZListBoxItem *item, int index = -1, bool autoHighlight = true);
    // Removes and deletes the row at index; the current row stays on the same position.
    void removeItem(int index);
    void clear();
    int count() const { return int(rows.size()); }
    ZListBoxItem *item(int index) const;
    int index(const ZListBoxItem *item) const;

    // -1 when no row is current.
    int currentItem() const { return current; }
    // Makes the row at index current and scrolls it into view; with centre true it is
    // brought to the middle of the list.
    void setCurrentItem(int index, bool centre = false);

    void checkItem(int index, bool checked);
    bool itemChecked(int index) const;
    // The checked rows, top to bottom.
    QList<ZListBoxItem *> getCheckedItems() const;

    // Where a text too long for its cell is cut: at its end (the default) or, where the end
    // tells rows apart (paths), at its start.
    void setElideMode(Qt::TextElideMode mode);
    // The text of a row's sub-item as the list shows it, cut to fit its cell.
    QString shownText(int index, int subItem) const;

    void setItemFont(int region, bool highlighted, const QFont &font);
    QFont itemFont(int region, bool highlighted) const;

    // Orders the rows by the text of their first text cell; the current row stays current.
    void sort(bool ascending = true);
    // Repaints the rows from index on, keeping the current row (clamped to the list).
    void updateList(int from = 0);

    // Called by a row of this list whose content changed, and by one being deleted.
    void itemChanged(ZListBoxItem *item);
    void forget(ZListBoxItem *item);

Q_SIGNALS:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class ZListBoxItem; // made with the list's layout
    const ZListLayout *layoutOf(const ZListItem *item) const;
    void deleteRows();
    int rowHeight() const;
    int visibleRows() const;
    void moveCurrent(int step);
    void ensureVisible(bool centre = false);
    void activate(int index);
    void noteIcons(const ZListItem *item);
    void repaintSoon();
    QVector<int> cellWidths(const ZListLayout *layout, int rowWidth) const;
    QFont fontFor(int textCell, bool lit) const;
    int rowWidth() const;
    QString cellText(const ZListBoxItem *row, int subItem, int cellWidth, const QFont &font) const;
    void paintRow(QPainter &p, const ZListBoxItem *row, const QRect &r, bool lit) const;

    QString layoutText;
    const ZListLayout *defaultLayout;
    QList<ZListBoxItem *> rows;
    int current = -1;
    int top = 0;
    int tallestIcon = 0;
    bool repaintPending = false;
    Qt::TextElideMode elideMode = Qt::ElideRight;
    QFont fonts[3][2];
    bool fontSet[3][2] = {};
};
