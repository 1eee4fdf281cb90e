/*
 * Draws a still playing field with a paddle that the keys move. The field paddle is the only game
 * state: keyPressEvent() changes it within limits and asks for a repaint, and paintEvent() draws
 * everything from it and the current size. Messages on the library channel reach libraryMessage(),
 * which acts on the hide message alone.
 */
#include "gamescreen.h"

#include "look/zlook.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>

namespace
{
constexpr int Columns = 8;
constexpr int Rows = 4;
constexpr int PaddleWidth = 60;
constexpr int PaddleStep = 20;
} // namespace

GameScreen::GameScreen(QWidget *parent) : ZKbMainWidget(3, parent), library(Channel::sdlPrograms)
{
    setMainWidgetTitle(QStringLiteral("Blocks"));
    setFullScreenMode(true, true);
    // Qt then does not clear the background before painting, so paintEvent() must cover the whole
    // widget, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    connect(&library, SIGNAL(received(QCString, QByteArray)), this,
            SLOT(libraryMessage(QCString, QByteArray)));
}

void GameScreen::libraryMessage(const QCString &msg, const QByteArray &)
{
    if (msg == Message::hide)
        hide();
}

void GameScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x10, 0x18, 0x30));
    // Whole-number division: a width of 240 gives 30 per column, and each block is 28 wide with a
    // gap of 1 on either side.
    const int blockWidth = width() / Columns;
    for (int row = 0; row < Rows; ++row) {
        const QColor colour = QColor::fromHsv(row * 60, 180, 230);
        for (int column = 0; column < Columns; ++column)
            p.fillRect(column * blockWidth + 1, 30 + row * 14 + 1, blockWidth - 2, 12, colour);
    }
    // paddle is the offset of the paddle's middle from the middle of the screen, so 0 is centred.
    const int middle = width() / 2 + paddle;
    p.fillRect(middle - PaddleWidth / 2, height() - 20, PaddleWidth, 8, Qt::white);
    p.setPen(Qt::white);
    p.setFont(ZLook::font(12, true));
    p.drawText(rect().adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("BLOCKS"));
}

void GameScreen::keyPressEvent(QKeyEvent *event)
{
    // The furthest offset that keeps the paddle on the screen: at a width of 240 it is 90, so a
    // step right from 80 stops at 90, with the paddle's right edge at 240.
    const int limit = (width() - PaddleWidth) / 2;
    switch (event->key()) {
    case HandsetKey::Left:
        paddle = qMax(-limit, paddle - PaddleStep);
        update();
        break;
    case HandsetKey::Right:
        paddle = qMin(limit, paddle + PaddleStep);
        update();
        break;
    case HandsetKey::Red:
        close();
        break;
    default:
        ZKbMainWidget::keyPressEvent(event);
    }
}
