#pragma once

#include "platform/qcopchannel.h"
#include "widgets/zkbmainwidget.h"

// A game over the whole screen, as programs on the handset's SDL library draw it: rows of
// blocks and a paddle that Left and Right move. "hide()" on "KX/SDLLib/" hides it (the task
// manager sends it when it opens); a raise() shows it again. The red key ends the game.
class GameScreen : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit GameScreen(QWidget *parent = nullptr);

private Q_SLOTS:
    void libraryMessage(const QCString &msg, const QByteArray &data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCopChannel library;
    int paddle = 0;
};
