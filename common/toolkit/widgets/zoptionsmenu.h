#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

// An options menu: rises from the soft-key bar over the content of its window, one item per
// row with an optional icon, separators as thin lines, sub-menus marked with an arrow. Up and
// Down move, Return (or the left soft key, through the soft-key bar) chooses, Right opens a
// sub-menu, Left closes one. Choosing an item closes the menus and then calls its slot.
class ZOptionsMenu : public QWidget
{
    Q_OBJECT
public:
    // The menu always rises from the soft-key bar of its window, so the screen area (rect)
    // the handset passes needs no keeping; widgetClass selects a skin and has one look here.
    explicit ZOptionsMenu(const QRect &rect, QWidget *parent = nullptr, int flags = 0,
                          int widgetClass = 55);
    ~ZOptionsMenu() override;

    // Each insert returns the item's identifier: id when it is not -1, otherwise a fresh one.
    // index -1 or past the end appends. member is a SLOT(...) of receiver without arguments.
    int insertItem(const QString &text, const QPixmap *icon, QObject *receiver, const char *member,
                   bool enabled = true, int id = -1, int index = -1);
    // The same with the icon a PNG file of the program's own, read once it is first needed
    // (the menu opens, or icon() asks), so that a menu not opened costs no decoding.
    int insertItem(const QString &text, const QString &iconFile, QObject *receiver,
                   const char *member, bool enabled = true, int id = -1, int index = -1);
    // The same with a function of context in place of a slot's name; the item does nothing once
    // context is gone.
    template <typename Action>
    int insertItem(const QString &text, const QPixmap *icon, QObject *context, Action action,
                   bool enabled = true, int id = -1, int index = -1)
    {
        return insertAction(text, icon, context, std::function<void()>(std::move(action)), enabled,
                            id, index);
    }
    int insertItem(const QString &text, ZOptionsMenu *subMenu, const QPixmap *icon = nullptr,
                   bool enabled = true, int id = -1, int index = -1);
    int insertSeparator(int id = -1, int index = -1);
    void connectItem(int id, QObject *receiver, const char *member);
    void clear();

    int count() const { return int(items.size()); }
    QString text(int id) const;
    // The item's icon; a null pixmap for an item without one or an unknown id.
    QPixmap icon(int id) const;
    bool isSeparator(int id) const;
    // Where the item shows in the open menu, whole; empty when it is scrolled out of sight (even
    // in part) or unknown.
    QRect itemRect(int id) const;
    // Space between an item's icon and its text.
    void setItemSpacing(int pixels);

    void popup();
    bool isOpen() const { return isVisible(); }
    // Chooses the highlighted item of the innermost open menu.
    void activateCurrent();
    // Closes the innermost open sub-menu, or this menu when none is open.
    void back();

Q_SIGNALS:
    void activated(int id);
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void hideEvent(QHideEvent *) override;

private:
    struct Item {
        int id = 0;
        QString text;
        // The icon, or the file it is read from when first needed.
        mutable QPixmap icon;
        mutable QString iconFile;
        QPointer<QObject> receiver;
        std::function<void()> action;
        QPointer<ZOptionsMenu> subMenu;
        bool enabled = true;
        bool separator = false;
    };
    static Item actionItem(const QString &text, QObject *context, std::function<void()> action,
                           bool enabled, int id);
    int insertAction(const QString &text, const QPixmap *icon, QObject *context,
                     std::function<void()> action, bool enabled, int id, int index);
    int insert(Item item, int index);
    static const QPixmap &iconOf(const Item &item);
    // Whether an item has an icon, which gives every row an icon column.
    bool anyIcon() const;
    int itemHeight(const Item &item) const;
    int itemTop(int index) const;
    int contentHeight() const;
    // The menu inside its frame, and where the row of the item at index lies in the menu.
    QRect inside() const;
    QRect rowRect(int index) const;
    // Rows lower than usual, down to the font's height, when every item then fits the room.
    void fitRowsInto(int room);
    bool selectable(int index) const;
    void moveCurrent(int step);
    void choose(int index);
    void closeAll();
    void placeIn(QWidget *window);
    void ensureCurrentVisible();
    ZOptionsMenu *innermost();

    QList<Item> items;
    int current = -1;
    int scroll = 0;
    int nextId = 0;
    int spacing = 4;
    int rowHeight;
    QPointer<ZOptionsMenu> openSub;
    QPointer<ZOptionsMenu> parentMenu;
    QPointer<QWidget> focusBefore;
};
