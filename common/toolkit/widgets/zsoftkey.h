#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ZOptionsMenu;

// The soft-key bar across the bottom of a screen: the left key's text at the left edge, the
// right key's at the right edge. A key either opens its options menu or emits its click, which
// setClickedSlot connects to a slot. While a key's menu is open the keys show the texts given
// for that and act on the menu (left chooses, right goes back).
class ZSoftKey : public QWidget
{
    Q_OBJECT
public:
    enum Key { Left = 0, Right = 1 };

    // style names the bar's layout ("CST_2", "CST_2A"); one look here. receiver is the object
    // whose slots setClickedSlot(key, member) names.
    explicit ZSoftKey(const char *style = nullptr, QWidget *parent = nullptr,
                      QObject *receiver = nullptr);

    void setText(int key, const QString &text);
    // The text the key shows now (the menu texts while its menu is open).
    QString text(int key) const;
    void setClickedSlot(int key, const char *member);
    void setClickedSlot(int key, QObject *receiver, const char *member);
    // The same with a function of context in place of a slot's name.
    template <typename Action> void setClickedSlot(int key, QObject *context, Action action)
    {
        if (validKey(key))
            replaceClickConnection(key,
                                   connect(this, clickSignal(key), context, std::move(action)));
    }
    // The menu the key opens; null detaches it, so the key clicks again.
    void setOptMenu(int key, ZOptionsMenu *menu);
    ZOptionsMenu *optMenu(int key) const;
    // The left text while the menu is closed, and both texts while it is open.
    void setTextForOptMenuHide(const QString &left);
    void setTextForOptMenuShow(const QString &left, const QString &right);

    // What pressing the key does: act on the open menu, open the key's menu, or click.
    void press(int key);

Q_SIGNALS:
    void leftClicked();
    void rightClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    static bool validKey(int key) { return key == Left || key == Right; }
    using ClickSignal = void (ZSoftKey::*)();
    static ClickSignal clickSignal(int key)
    {
        return key == Left ? &ZSoftKey::leftClicked : &ZSoftKey::rightClicked;
    }
    void replaceClickConnection(int key, QMetaObject::Connection connection);
    ZOptionsMenu *openMenu() const;
    void connectMenu(ZOptionsMenu *menu);

    QObject *receiver;
    QString texts[2];
    QString hideLeft;
    QString showTexts[2];
    QPointer<ZOptionsMenu> menus[2];
    QMetaObject::Connection clickConnections[2];
};
