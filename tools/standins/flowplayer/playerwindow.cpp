/*
 * Shows a track name under a line that reads "Playing" or "Paused", with soft keys to switch
 * between the two and to leave. The switch is a flag that changes labels; no sound is produced
 * here. Both the constructor and the left key go through showState, which keeps the line and the
 * key's text in step.
 */
#include "playerwindow.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zlabel.h"
#include "widgets/zsoftkey.h"

#include <QKeyEvent>
#include <QVBoxLayout>

PlayerWindow::PlayerWindow(const QString &track, QWidget *parent) : ZKbMainWidget(3, parent)
{
    setMainWidgetTitle(QStringLiteral("Media player"));
    auto *face = new QWidget;
    auto *layout = new QVBoxLayout(face);
    layout->addStretch(1);
    state = new ZLabel(face);
    state->setAlignment(Qt::AlignCenter);
    layout->addWidget(state);
    auto *name = new ZLabel(track, face);
    name->setAlignment(Qt::AlignCenter);
    name->setFont(ZLook::font(17, true));
    layout->addWidget(name);
    layout->addStretch(1);
    setContentWidget(face);

    keys = new ZSoftKey("CST_2", this, this);
    keys->setClickedSlot(ZSoftKey::Left, SLOT(playOrPause()));
    keys->setText(ZSoftKey::Right, QStringLiteral("Exit"));
    keys->setClickedSlot(ZSoftKey::Right, SLOT(close()));
    setSoftKey(keys);
    // Needs both the state label and the soft keys, so it comes last.
    showState();
}

void PlayerWindow::playOrPause()
{
    playing = !playing;
    showState();
}

void PlayerWindow::showState()
{
    state->setText(playing ? QStringLiteral("Playing") : QStringLiteral("Paused"));
    // The key names what pressing it will do, the opposite of the state shown.
    keys->setText(ZSoftKey::Left, playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void PlayerWindow::keyPressEvent(QKeyEvent *event)
{
    // The red key closes the window like "Exit"; other keys go to the base class.
    if (event->key() == HandsetKey::Red)
        close();
    else
        ZKbMainWidget::keyPressEvent(event);
}
