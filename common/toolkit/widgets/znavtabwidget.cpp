/*
 * Shows one page of a QStackedWidget at a time under a painted row of tabs, and changes pages by
 * key or mouse. Keys, presses on a tab and callers go through setCurrentPage(); the stack then
 * reports the change, and the handler connected in the constructor repaints the row, may move the
 * focus into the new page and emits currentChanged(). Tab pictures and pages live in two lists,
 * tabs and stack, which must keep the same order, since one index serves both.
 */
#include "widgets/znavtabwidget.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zlistbox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>

ZNavTabWidget::ZNavTabWidget(QWidget *parent, const char *name, int)
    : QWidget(parent), stack(new QStackedWidget(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(stack, &QStackedWidget::currentChanged, this, [this](int index) {
        QWidget *shown = stack->widget(index);
        update();
        if (hasFocus() || isAncestorOf(QWidget::focusWidget()) || !QWidget::focusWidget())
            focusPage(shown);
        emit currentChanged(shown);
    });
}

int ZNavTabWidget::addTab(QWidget *page, const QPixmap &icon, const QString &label)
{
    // Appended in step with the stack, so that the returned index names both the tab and its page.
    tabs.append(Tab{icon, label});
    const QSignalBlocker quiet(stack); // the first page is current without a change
    const int index = stack->addWidget(page);
    update();
    return index;
}

int ZNavTabWidget::count() const
{
    return stack->count();
}

int ZNavTabWidget::currentPageIndex() const
{
    return stack->currentIndex();
}

QWidget *ZNavTabWidget::currentPage() const
{
    return stack->currentWidget();
}

QWidget *ZNavTabWidget::page(int index) const
{
    return stack->widget(index);
}

void ZNavTabWidget::setCurrentPage(int index)
{
    if (index >= 0 && index < count())
        stack->setCurrentIndex(index);
}

// Tries four targets in turn and takes the first that fits: the page itself if it is a ZListBox, a
// list inside it, a widget inside it that takes Tab focus, and last the page itself if it takes
// Tab focus. With none, the focus stays where it is.
void ZNavTabWidget::focusPage(QWidget *shown)
{
    if (!shown)
        return;
    // A list on the page takes the keys; otherwise its first widget that takes focus.
    QWidget *target = nullptr;
    if (auto *list = qobject_cast<ZListBox *>(shown))
        target = list;
    const QList<QWidget *> inside = shown->findChildren<QWidget *>();
    for (QWidget *w : inside) {
        if (target)
            break;
        if (qobject_cast<ZListBox *>(w) && !w->isHidden())
            target = w;
    }
    for (QWidget *w : inside) {
        if (target)
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden())
            target = w;
    }
    if (!target && (shown->focusPolicy() & Qt::TabFocus))
        target = shown;
    if (target)
        target->setFocus(Qt::TabFocusReason);
}

// Tabs share the width equally, up to 64 pixels each, from the left. In 240 pixels, 5 tabs get 48
// each; 3 tabs would get 80 and are held to 64, which leaves 48 pixels of the bar empty. The
// divisor is at least 1, so a row without tabs does not divide by zero.
QRect ZNavTabWidget::tabRect(int index) const
{
    const int n = std::max(1, int(tabs.size()));
    const int w = std::min(width() / n, 64);
    return QRect(index * w, 0, w, ZLook::TabBarHeight);
}

void ZNavTabWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    stack->setGeometry(0, ZLook::TabBarHeight, width(), height() - ZLook::TabBarHeight);
}

void ZNavTabWidget::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    if ((key != HandsetKey::Left && key != HandsetKey::Right) || count() < 2) {
        e->ignore();
        return;
    }
    const int step = key == HandsetKey::Right ? 1 : -1;
    int next = currentPageIndex() + step;
    if (next < 0 || next >= count()) {
        if (e->isAutoRepeat() && stopOnRepeat) {
            e->accept();
            return;
        }
        // Adding the count first keeps the left side of % from being negative: with 4 pages, -1
        // becomes 3 and 4 becomes 0.
        next = (next + count()) % count();
    }
    setCurrentPage(next);
    e->accept();
}

void ZNavTabWidget::mousePressEvent(QMouseEvent *e)
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabRect(i).contains(e->position().toPoint()))
            setCurrentPage(i);
    }
}

void ZNavTabWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect bar(0, 0, width(), ZLook::TabBarHeight);
    p.fillRect(bar, ZLook::background().darker(106));
    p.fillRect(QRect(0, bar.bottom(), width(), 1), ZLook::line().darker(115));
    for (int i = 0; i < tabs.size(); ++i) {
        const QRect r = tabRect(i);
        const bool lit = i == currentPageIndex();
        if (lit) {
            p.fillRect(r.adjusted(1, 2, -1, 0), Qt::white);
            p.fillRect(QRect(r.left() + 1, r.top() + 2, r.width() - 2, 2), ZLook::accent());
        }
        const Tab &tab = tabs.at(i);
        if (!tab.icon.isNull()) {
            QPixmap icon = tab.icon;
            if (icon.height() > r.height() - 6)
                icon = icon.scaledToHeight(r.height() - 6, Qt::SmoothTransformation);
            p.setOpacity(lit ? 1.0 : 0.55);
            p.drawPixmap(r.left() + (r.width() - icon.width()) / 2,
                         r.top() + 3 + (r.height() - 3 - icon.height()) / 2, icon);
            // The painter is shared by the tabs that follow, and a text tab sets no opacity of its
            // own.
            p.setOpacity(1.0);
        } else {
            p.setFont(ZLook::font(12, lit));
            p.setPen(lit ? ZLook::text() : ZLook::dimText());
            ZLook::drawElidedText(p, r.adjusted(4, 3, -4, 0), tab.label, Qt::AlignHCenter);
        }
    }
}
