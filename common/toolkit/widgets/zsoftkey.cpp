#include "widgets/zsoftkey.h"

#include "look/zlook.h"
#include "widgets/zoptionsmenu.h"

#include <QMouseEvent>
#include <QPainter>

ZSoftKey::ZSoftKey(const char *style, QWidget *parent, QObject *receiver)
    : QWidget(parent), receiver(receiver)
{
    if (style)
        setObjectName(QString::fromLatin1(style));
    setFixedHeight(ZLook::SoftKeyHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        resize(parent->width(), ZLook::SoftKeyHeight);
}

void ZSoftKey::setText(int key, const QString &text)
{
    if (!validKey(key))
        return;
    texts[key] = text;
    update();
}

ZOptionsMenu *ZSoftKey::openMenu() const
{
    for (const QPointer<ZOptionsMenu> &menu : menus) {
        if (menu && menu->isOpen())
            return menu;
    }
    return nullptr;
}

QString ZSoftKey::text(int key) const
{
    if (!validKey(key))
        return QString();
    // Both keys switch texts, whichever key's menu is open. Null, not empty, means no text was
    // given, so an empty but non-null text blanks the label.
    if (openMenu() && !showTexts[key].isNull())
        return showTexts[key];
    if (key == Left && menus[Left] && !hideLeft.isNull())
        return hideLeft;
    return texts[key];
}

void ZSoftKey::setClickedSlot(int key, const char *member)
{
    setClickedSlot(key, receiver, member);
}

void ZSoftKey::setClickedSlot(int key, QObject *target, const char *member)
{
    if (!validKey(key))
        return;
    const char *signal = key == Left ? SIGNAL(leftClicked()) : SIGNAL(rightClicked());
    replaceClickConnection(key, target && member ? connect(this, signal, target, member)
                                                 : QMetaObject::Connection());
}

void ZSoftKey::replaceClickConnection(int key, QMetaObject::Connection connection)
{
    disconnect(clickConnections[key]);
    clickConnections[key] = connection;
}

void ZSoftKey::connectMenu(ZOptionsMenu *menu)
{
    // Setting the same menu again, or on both keys, adds no second connection.
    connect(menu, &ZOptionsMenu::opened, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    connect(menu, &ZOptionsMenu::closed, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void ZSoftKey::setOptMenu(int key, ZOptionsMenu *menu)
{
    if (!validKey(key))
        return;
    if (menus[key] && menus[key] != menu) {
        // Once disconnected, the old menu's closing no longer reaches the bar; update() below
        // covers the repaint.
        menus[key]->disconnect(this);
        if (menus[key]->isOpen())
            menus[key]->hide();
    }
    menus[key] = menu;
    if (menu)
        connectMenu(menu);
    update();
}

ZOptionsMenu *ZSoftKey::optMenu(int key) const
{
    return validKey(key) ? menus[key] : nullptr;
}

void ZSoftKey::setTextForOptMenuHide(const QString &left)
{
    hideLeft = left;
    update();
}

void ZSoftKey::setTextForOptMenuShow(const QString &left, const QString &right)
{
    showTexts[Left] = left;
    showTexts[Right] = right;
    update();
}

void ZSoftKey::press(int key)
{
    if (!validKey(key))
        return;
    // An open menu takes both keys, even when the other key has a menu of its own.
    if (ZOptionsMenu *menu = openMenu()) {
        if (key == Left)
            menu->activateCurrent();
        else
            menu->back();
        return;
    }
    if (menus[key]) {
        menus[key]->popup();
        return;
    }
    if (key == Left)
        emit leftClicked();
    else
        emit rightClicked();
}

void ZSoftKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ZLook::drawSoftKeyBar(p, rect(), text(Left), text(Right));
}

void ZSoftKey::mousePressEvent(QMouseEvent *e)
{
    press(e->position().x() < width() / 2 ? Left : Right);
}
