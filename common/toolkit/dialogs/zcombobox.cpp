/*
 * Keeps a list of texts and the index of the current one, and draws that text between two arrows.
 * The Left and Right keys and the pop-up list all go through userPicks(), which checks the index
 * and emits activated(). A program's own setCurrentItem() changes the choice without a signal.
 */
#include "dialogs/zcombobox.h"

#include "dialogs/zpopup.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zlistbox.h"

#include <QKeyEvent>
#include <QPainter>

static constexpr int TitleLine = 18;
static constexpr int ValueLine = 26;
static constexpr int ChooserRows = 6;

ZComboBox::ZComboBox(QWidget *parent, const char *name, bool titleAbove)
    : QWidget(parent), titleAbove(titleAbove)
{
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZComboBox::setTitle(const QString &title)
{
    titleText = title;
    update();
}

void ZComboBox::insertItem(const QString &text, int index)
{
    const int at = index < 0 || index > count() ? count() : index;
    items.insert(at, text);
    // Keeps the same text current: with current at 2, an insertion at 1 or 2 moves it to 3, and
    // one at 3 leaves it at 2.
    if (current < 0)
        current = 0;
    else if (at <= current)
        ++current;
    update();
}

void ZComboBox::setCurrentItem(int index)
{
    // An index out of range leaves the choice as it is.
    if (index < 0 || index >= count())
        return;
    current = index;
    update();
}

void ZComboBox::userPicks(int index)
{
    // The key handler passes current - 1 and current + 1 unchecked and relies on this test, so
    // stepping stops at the ends without wrapping. Picking the current text again emits nothing.
    if (index < 0 || index >= count() || index == current)
        return;
    setCurrentItem(index);
    emit activated(index);
}

QSize ZComboBox::sizeHint() const
{
    // A form item spans the screen; the layout narrows it to the room there is.
    return QSize(ZLook::ScreenWidth, titleAbove ? TitleLine + ValueLine : ValueLine);
}

void ZComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case HandsetKey::Left:
        userPicks(current - 1);
        break;
    case HandsetKey::Right:
        userPicks(current + 1);
        break;
    case HandsetKey::Return:
        choose();
        break;
    default:
        event->ignore();
    }
}

void ZComboBox::choose()
{
    if (items.isEmpty())
        return;
    ZPopup chooser(ZPopup::Normal, this);
    chooser.setTitle(titleText);
    chooser.setSoftkeyText(tr("TXT_RID_SOFTKEY_SELECT"), tr("TXT_RID_SOFTKEY_CANCEL"));
    auto *list = new ZListBox(QStringLiteral("%M"));
    for (const QString &item : items) {
        auto *row = new ZListBoxItem(list);
        row->appendSubItem(0, item);
        list->insertItem(row);
    }
    // The list is as high as its texts, up to six rows: 3 texts give 3 rows, 10 give 6.
    list->setFixedHeight(qMin(count(), ChooserRows) * ZLook::RowHeight);
    list->setCurrentItem(current, true);
    // Choosing a row in the list closes the pop-up with result 1, just as the left soft key does.
    connect(list, SIGNAL(selected(int)), &chooser, SLOT(accept()));
    chooser.insertChild(list);
    if (chooser.exec() == 1)
        userPicks(list->currentItem());
}

void ZComboBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool lit = hasFocus();
    if (lit)
        ZLook::drawHighlight(p, rect());
    p.setFont(font());
    const QColor ink = lit ? ZLook::accentText() : ZLook::text();
    const QFontMetrics fm(font());
    QRect value = rect().adjusted(ZLook::Margin, 0, -ZLook::Margin, 0);
    if (titleAbove) {
        p.setPen(lit ? ZLook::accentText() : ZLook::dimText());
        ZLook::drawElidedText(p, QRect(value.left(), 0, value.width(), TitleLine), titleText);
        value.setTop(TitleLine);
    } else {
        // A title on the same line takes at most half the width, so the value box keeps the rest.
        const int titleWidth = qMin(value.width() / 2, fm.horizontalAdvance(titleText));
        p.setPen(ink);
        ZLook::drawElidedText(p, QRect(value.left(), 0, titleWidth, height()), titleText);
        value.setLeft(value.left() + titleWidth + ZLook::Margin);
    }
    const QRect box = value.adjusted(0, 2, 0, -3);
    ZLook::drawValueBox(p, box, lit);
    const int arrow = 14;
    // An arrow is drawn in the line colour when there is no text to step to on its side. Both
    // stand two pixels inside the box: from 0 to 99, they cover 2 to 15 and 84 to 97.
    ZLook::drawArrow(p, QRect(box.left() + 2, box.top(), arrow, box.height()),
                     current > 0 ? ink : ZLook::line(), ZLook::ArrowLeft);
    ZLook::drawArrow(p, QRect(box.right() - arrow - 1, box.top(), arrow, box.height()),
                     current + 1 < count() ? ink : ZLook::line(), ZLook::ArrowRight);
    p.setPen(ink);
    // The text stays 18 pixels (14 + 4) clear of each side, so a long one is elided before it
    // reaches the arrows.
    ZLook::drawElidedText(p, box.adjusted(arrow + 4, 0, -arrow - 4, 0), currentText(),
                          Qt::AlignHCenter);
}
