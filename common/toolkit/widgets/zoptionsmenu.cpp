/*
 * Builds a list of items, shows it as a panel inside the window and runs the chosen one. Inserts
 * come down to insert(), which settles identifier and position; popup() picks the first row, sizes
 * the panel through placeIn() and takes the focus. Keys and presses lead to choose(), which either
 * opens a sub-menu or closes the chain of menus before it runs the action. openSub and parentMenu
 * link the menus of a chain in both directions, and hideEvent() unwinds it. Row positions count
 * from the top of the content, and scroll turns them into widget positions.
 */
#include "widgets/zoptionsmenu.h"

#include "look/ownpicture.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/listcursor.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPainter>

Q_LOGGING_CATEGORY(wiring, "handset.toolkit.wiring")

// The call of a SLOT(...) text on receiver, looked up now so that a misspelt slot is reported
// when the menu is built, not when a user chooses the item. Menu slots take no arguments.
static std::function<void()> slotCall(QObject *receiver, const char *member)
{
    // A missing receiver or slot name gives an empty function, and so does a name that is not
    // found. choose() tests for that, and the item then just closes the menu and emits
    // activated().
    if (!receiver || !member || !*member)
        return {};
    QByteArray signature = member;
    // SLOT() puts a digit before the signature, which indexOfMethod() does not expect.
    if (signature.at(0) >= '0' && signature.at(0) <= '9')
        signature.remove(0, 1);
    const int index =
        receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature));
    if (index < 0) {
        qCWarning(wiring, "ZOptionsMenu: %s has no slot %s", receiver->metaObject()->className(),
                  signature.constData());
        return {};
    }
    const QMetaMethod method = receiver->metaObject()->method(index);
    // The function holds a plain pointer, so its caller must know that the receiver still lives;
    // choose() asks the item's QPointer first.
    return [receiver, method] { method.invoke(receiver, Qt::DirectConnection); };
}

static const int SeparatorHeight = 7;
static const int Frame = 3;

ZOptionsMenu::ZOptionsMenu(const QRect &, QWidget *parent, int, int)
    : QWidget(parent), rowHeight(ZLook::MenuRowHeight)
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(ZLook::font(13));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Hidden explicitly, so that showing the parent does not show the menu with it.
    hide();
}

ZOptionsMenu::~ZOptionsMenu() = default;

int ZOptionsMenu::insert(Item item, int index)
{
    // A fresh identifier lies above those in the menu: after an item with id 10, the next one
    // without an id gets 11. clear() leaves nextId alone, so automatic ids go on from there.
    if (item.id < 0) {
        item.id = nextId;
        for (const Item &other : items)
            item.id = std::max(item.id, other.id + 1);
    }
    nextId = std::max(nextId, item.id + 1);
    if (index < 0 || index > items.size())
        index = int(items.size());
    items.insert(index, item);
    // The highlight stays on the same item when a row comes in at or above it.
    if (current >= index)
        ++current;
    if (isVisible())
        placeIn(window());
    update();
    return item.id;
}

int ZOptionsMenu::insertItem(const QString &text, const QPixmap *icon, QObject *receiver,
                             const char *member, bool enabled, int id, int index)
{
    return insertAction(text, icon, receiver, slotCall(receiver, member), enabled, id, index);
}

int ZOptionsMenu::insertItem(const QString &text, const QString &iconFile, QObject *receiver,
                             const char *member, bool enabled, int id, int index)
{
    Item item = actionItem(text, receiver, slotCall(receiver, member), enabled, id);
    item.iconFile = iconFile;
    return insert(std::move(item), index);
}

const QPixmap &ZOptionsMenu::iconOf(const Item &item)
{
    // The file name is dropped after the first read, whatever came of it, so repainting does not
    // read the file again.
    if (!item.iconFile.isEmpty()) {
        item.icon = ownPicture(item.iconFile);
        item.iconFile.clear();
    }
    return item.icon;
}

bool ZOptionsMenu::anyIcon() const
{
    // The search stops at the first icon found, so later icon files may stay unread until their
    // rows are painted or icon() asks for them.
    return std::any_of(items.cbegin(), items.cend(),
                       [](const Item &item) { return !iconOf(item).isNull(); });
}

ZOptionsMenu::Item ZOptionsMenu::actionItem(const QString &text, QObject *context,
                                            std::function<void()> action, bool enabled, int id)
{
    Item item;
    item.id = id;
    item.text = text;
    item.receiver = context;
    item.action = std::move(action);
    item.enabled = enabled;
    return item;
}

int ZOptionsMenu::insertAction(const QString &text, const QPixmap *icon, QObject *context,
                               std::function<void()> action, bool enabled, int id, int index)
{
    Item item = actionItem(text, context, std::move(action), enabled, id);
    if (icon)
        item.icon = *icon;
    return insert(std::move(item), index);
}

int ZOptionsMenu::insertItem(const QString &text, ZOptionsMenu *subMenu, const QPixmap *icon,
                             bool enabled, int id, int index)
{
    Item item;
    item.id = id;
    item.text = text;
    if (icon)
        item.icon = *icon;
    item.subMenu = subMenu;
    item.enabled = enabled;
    return insert(item, index);
}

int ZOptionsMenu::insertSeparator(int id, int index)
{
    Item item;
    item.id = id;
    item.separator = true;
    return insert(item, index);
}

void ZOptionsMenu::connectItem(int id, QObject *receiver, const char *member)
{
    // Items that share the id are all rewired, whereas text() and icon() answer for the first
    // match.
    for (Item &item : items) {
        if (item.id == id) {
            item.receiver = receiver;
            item.action = slotCall(receiver, member);
        }
    }
}

void ZOptionsMenu::clear()
{
    items.clear();
    current = -1;
    scroll = 0;
    if (openSub)
        openSub->hide();
    update();
}

QString ZOptionsMenu::text(int id) const
{
    for (const Item &item : items) {
        if (item.id == id)
            return item.text;
    }
    return QString();
}

QPixmap ZOptionsMenu::icon(int id) const
{
    for (const Item &item : items) {
        if (item.id == id)
            return iconOf(item);
    }
    return QPixmap();
}

bool ZOptionsMenu::isSeparator(int id) const
{
    for (const Item &item : items) {
        if (item.id == id)
            return item.separator;
    }
    return false;
}

QRect ZOptionsMenu::inside() const
{
    return rect().adjusted(Frame, Frame, -Frame, -Frame);
}

QRect ZOptionsMenu::rowRect(int index) const
{
    const bool scrolls = contentHeight() > height();
    const int right = scrolls ? ZLook::scrollTrack(inside()).left() - 1 : width() - Frame;
    return QRect(Frame, itemTop(index) - scroll, right - Frame, itemHeight(items.at(index)));
}

QRect ZOptionsMenu::itemRect(int id) const
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return inside().contains(rowRect(i)) ? rowRect(i) : QRect();
    }
    return QRect();
}

void ZOptionsMenu::setItemSpacing(int pixels)
{
    spacing = qBound(2, pixels, 12);
    update();
}

int ZOptionsMenu::itemHeight(const Item &item) const
{
    return item.separator ? SeparatorHeight : rowHeight;
}

void ZOptionsMenu::fitRowsInto(int room)
{
    // Back to the normal height first, or contentHeight() would measure rows shrunk by an earlier
    // placing.
    rowHeight = ZLook::MenuRowHeight;
    const auto rows = std::count_if(items.cbegin(), items.cend(),
                                    [](const Item &item) { return !item.separator; });
    if (rows == 0 || contentHeight() <= room)
        return;
    const int separators = int(items.size() - rows);
    // With a room of 200, 10 rows and 1 separator this is (200 - 6 - 7) / 10 = 18. Rounding down
    // keeps the sum within the room. If the result is less than the font's height plus 2, the rows
    // keep their normal height and the menu scrolls.
    const int fitting = (room - 2 * Frame - separators * SeparatorHeight) / int(rows);
    if (fitting >= QFontMetrics(font()).height() + 2)
        rowHeight = fitting;
}

int ZOptionsMenu::itemTop(int index) const
{
    int y = Frame;
    for (int i = 0; i < index; ++i)
        y += itemHeight(items.at(i));
    return y;
}

// Both frame edges count: two rows of 20 pixels give 3 + 40 + 3 = 46.
int ZOptionsMenu::contentHeight() const
{
    return itemTop(int(items.size())) + Frame;
}

bool ZOptionsMenu::selectable(int index) const
{
    return index >= 0 && index < items.size() && !items.at(index).separator &&
           items.at(index).enabled;
}

void ZOptionsMenu::moveCurrent(int step)
{
    current = ListCursor::moved(current, step, int(items.size()),
                                [this](int index) { return selectable(index); });
    ensureCurrentVisible();
    update();
}

void ZOptionsMenu::ensureCurrentVisible()
{
    if (current < 0)
        return;
    const int top = itemTop(current);
    const int bottom = top + itemHeight(items.at(current));
    // Scrolls just far enough. In a menu 100 high, a row from 103 to 123 gives a scroll of 123 -
    // 100 + 3 = 26 and then shows from 77 to 97, right above the bottom frame.
    if (top - scroll < Frame)
        scroll = top - Frame;
    else if (bottom - scroll > height() - Frame)
        scroll = bottom - height() + Frame;
    scroll = qBound(0, scroll, std::max(0, contentHeight() - height()));
}

void ZOptionsMenu::placeIn(QWidget *win)
{
    const QFontMetrics fm(font());
    int textWidth = 0;
    for (const Item &item : items)
        textWidth = std::max(textWidth, fm.horizontalAdvance(item.text));
    const int iconWidth = anyIcon() ? ZLook::IconCell + spacing : 0;
    const int w =
        qBound(120, textWidth + iconWidth + 2 * ZLook::Margin + 2 * Frame + 16, win->width() - 8);
    const int bottom = win->height() - ZLook::SoftKeyHeight - 1;
    const int top = ZLook::TitleHeight + 2;
    // Has to run before the height is taken, because it sets the rowHeight that contentHeight()
    // uses.
    fitRowsInto(bottom - top);
    const int h = std::min(contentHeight(), bottom - top);
    int x = parentMenu ? parentMenu->x() + 36 : 3;
    // In a window 240 wide with the parent menu at 3, a sub-menu 150 wide stays at 39, while one
    // 232 wide is moved left to 5 so that it still fits.
    x = std::max(3, std::min(x, win->width() - w - 3));
    setGeometry(x, bottom - h, w, h);
    ensureCurrentVisible();
}

void ZOptionsMenu::popup()
{
    QWidget *win = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (!win)
        return;
    // The menu becomes a child of the window itself, since placeIn() computes its position in
    // window coordinates.
    if (parentWidget() != win)
        setParent(win);
    // A sub-menu will return the focus to its parent menu, any other menu to the widget that has
    // it now. This must be read before setFocus() below changes it.
    focusBefore = parentMenu ? static_cast<QWidget *>(parentMenu) : win->focusWidget();
    // Every time on the first item, so the same keys always choose the same item.
    current = -1;
    moveCurrent(1);
    scroll = 0;
    placeIn(win);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    emit opened();
}

ZOptionsMenu *ZOptionsMenu::innermost()
{
    ZOptionsMenu *menu = this;
    while (menu->openSub && menu->openSub->isVisible())
        menu = menu->openSub;
    return menu;
}

void ZOptionsMenu::activateCurrent()
{
    ZOptionsMenu *menu = innermost();
    menu->choose(menu->current);
}

void ZOptionsMenu::back()
{
    innermost()->hide();
}

void ZOptionsMenu::closeAll()
{
    ZOptionsMenu *top = this;
    while (top->parentMenu && top->parentMenu->isVisible())
        top = top->parentMenu;
    // Hiding the topmost menu is enough: its hideEvent() hides the open sub-menu, and that one
    // hides the next.
    top->hide();
}

void ZOptionsMenu::choose(int index)
{
    if (!selectable(index))
        return;
    // A copy, because slots of closed() and activated() run before the action and may change
    // items. The QPointer is tested after those slots, so a receiver they deleted is not called.
    const Item item = items.at(index);
    if (item.subMenu) {
        openSub = item.subMenu;
        openSub->parentMenu = this;
        openSub->popup();
        return;
    }
    closeAll();
    emit activated(item.id);
    if (item.receiver && item.action)
        item.action();
}

void ZOptionsMenu::hideEvent(QHideEvent *)
{
    // An open sub-menu is a child of the window, not of this menu, so it does not vanish with it
    // and has to be closed here.
    if (openSub && openSub->isVisible())
        openSub->hide();
    // Give the keys back to where they were, unless the focus has moved on meanwhile.
    const QWidget *focus = window()->focusWidget();
    if (focusBefore && (!focus || focus == this || !focus->isVisible()))
        focusBefore->setFocus(Qt::PopupFocusReason);
    if (parentMenu && parentMenu->openSub == this)
        parentMenu->openSub = nullptr;
    emit closed();
}

void ZOptionsMenu::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case HandsetKey::Up:
        moveCurrent(-1);
        break;
    case HandsetKey::Down:
        moveCurrent(1);
        break;
    case HandsetKey::Return:
        choose(current);
        break;
    case HandsetKey::Right:
        if (selectable(current) && items.at(current).subMenu)
            choose(current);
        break;
    case HandsetKey::Left:
        if (parentMenu)
            hide();
        break;
    case HandsetKey::Clear:
        hide();
        break;
    case HandsetKey::SoftLeft:
    case HandsetKey::SoftRight:
        // The soft-key bar of the window acts on the open menu.
        e->ignore();
        return;
    default:
        break;
    }
    // Keys without a use here are accepted too, so they do not travel on to the window behind the
    // open menu.
    e->accept();
}

void ZOptionsMenu::mousePressEvent(QMouseEvent *e)
{
    // Row positions are content positions, hence the added scroll. A press on a separator or a
    // disabled row ends the search without effect and leaves the menu open.
    const int y = int(e->position().y()) + scroll;
    for (int i = 0; i < items.size(); ++i) {
        if (y >= itemTop(i) && y < itemTop(i) + itemHeight(items.at(i))) {
            if (selectable(i)) {
                current = i;
                update();
                choose(i);
            }
            return;
        }
    }
}

void ZOptionsMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ZLook::drawMenuPanel(p, rect());
    p.setClipRect(inside());
    // Asked once per painting: a single icon anywhere indents the text of all rows, so that the
    // texts line up.
    const bool iconColumn = anyIcon();
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        const QRect row = rowRect(i);
        if (row.bottom() < 0 || row.top() > height())
            continue;
        if (item.separator) {
            ZLook::drawSeparator(p, row.left() + 6, row.right() - 6, row.center().y());
            continue;
        }
        const bool lit = i == current;
        if (lit)
            ZLook::drawHighlight(p, row);
        int x = row.left() + ZLook::Margin;
        if (iconColumn) {
            if (const QPixmap &picture = iconOf(item); !picture.isNull()) {
                const QPixmap icon =
                    picture.width() > ZLook::IconCell || picture.height() > ZLook::IconCell
                        ? picture.scaled(ZLook::IconCell, ZLook::IconCell, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation)
                        : picture;
                p.drawPixmap(x + (ZLook::IconCell - icon.width()) / 2,
                             row.top() + (row.height() - icon.height()) / 2, icon);
            }
            x += ZLook::IconCell + spacing;
        }
        p.setPen(lit ? ZLook::accentText() : item.enabled ? ZLook::text() : ZLook::dimText());
        p.setFont(font());
        // The last 14 pixels of the row stay free for the sub-menu arrow.
        ZLook::drawElidedText(p, QRect(x, row.top(), row.right() - x - 14, row.height()),
                              item.text);
        if (item.subMenu)
            ZLook::drawArrow(p, QRect(row.right() - 14, row.top(), 12, row.height()),
                             lit ? ZLook::accentText() : ZLook::dimText());
    }
    ZLook::drawScrollThumb(p, ZLook::scrollTrack(inside()), scroll, height(), contentHeight());
}
