#pragma once

#include <QPixmap>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <optional>

class ZListBox;

// The cells of a row, parsed from a layout string: "%I" an icon, "%M" a text, "%C" a check
// box, each optionally with a width in pixels before or after the letter ("%16I", "%I24",
// "%M235"). Parsed once per distinct string and shared by every row that uses it.
struct ZListLayout {
    enum Kind { Icon, Text, Check };
    struct Cell {
        Kind kind;
        int width; // 0: the default for its kind (icons, checks) or the rest of the row (text)
    };
    QVector<Cell> cells;
    bool hasCheck = false;

    static const ZListLayout *get(const QString &layout);

private:
    static ZListLayout parse(const QString &layout);
};

// One row's data: a pixmap and a text per sub-item (indexed like the layout's cells), the check
// mark, and one unsigned word the program keeps with the row.
class ZListItem
{
public:
    // The row's cells are made from its layout, or from shownLayout when it has none of its own
    // (the layout of the list it is made for).
    explicit ZListItem(const QString &layout = QString(), const ZListLayout *shownLayout = nullptr);
    virtual ~ZListItem();
    ZListItem(const ZListItem &) = delete;
    ZListItem &operator=(const ZListItem &) = delete;

    // The pixmap setter: the picture shown in the icon cell at index.
    void setPixmap(int index, const QPixmap &pixmap);
    QPixmap getPixmap(int index) const;
    // Gives the sub-item at index its text (and a picture, when one is passed). elide is
    // accepted for the handset's calls; long texts are always elided to fit their cell. A text
    // made for the row is moved into it.
    void appendSubItem(int index, QString text, bool elide = false,
                       const QPixmap *pixmap = nullptr);
    void setSubItem(int index, QString text);
    QString getSubItemText(int index) const;

    void setReservedData(unsigned int data) { reserved = data; }
    unsigned int getReservedData() const { return reserved; }

    bool isChecked() const { return checked; }
    void setChecked(bool on);
    // A row that is not selectable is skipped by the cursor (a separator row).
    void setSelectable(bool on) { selectableRow = on; }
    bool isSelectable() const { return selectableRow; }

    // The row's own layout string; empty means the list's.
    QString layoutString() const { return layoutText; }

protected:
    // Called after each change of a text, a picture or the check mark.
    virtual void changed() {}

private:
    friend class ZListBox;
    struct Cell {
        QString text;
        std::optional<QPixmap> picture; // none until the cell is given one
    };
    // The cell at index, made when the row has fewer (a sub-item past its layout's cells).
    Cell &cell(int index);
    const Cell *cellAt(int index) const;

    QString layoutText;
    const ZListLayout *ownLayout; // nullptr: the list's
    // Rows of up to four cells, as every layout of the suite, keep them in the row itself.
    QVarLengthArray<Cell, 4> cells;
    unsigned int reserved = 0;
    bool checked = false;
    bool selectableRow = true;
};

// A row of a ZListBox. Created with its list, then inserted with ZListBox::insertItem; the
// list owns it from then on. A row deleted directly leaves its list first. Changes made before
// the row is inserted cost the list nothing: it reads the whole row as it takes it.
class ZListBoxItem : public ZListItem
{
public:
    explicit ZListBoxItem(ZListBox *listBox, const QString &layout = QString());
    ~ZListBoxItem() override;
    ZListBox *listBox() const { return box; }

protected:
    void changed() override;

private:
    friend class ZListBox;
    ZListBox *box;
    bool listed = false; // inserted in box and not yet taken out
};

// A row of a settings-style list; the same row with the handset's settings skin.
class ZSettingItem : public ZListBoxItem
{
public:
    explicit ZSettingItem(ZListBox *listBox, const QString &layout = QString(), int type = 0);
    int type() const { return itemType; }

private:
    int itemType;
};
