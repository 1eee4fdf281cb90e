#pragma once

#include "widgets/zkbmainwidget.h"

class ZLabel;
class ZSoftKey;

// The media player's screen: the track's name and whether it plays. The left soft key pauses
// and plays again; Exit (the right soft key) and the red key close it.
class PlayerWindow : public ZKbMainWidget
{
    Q_OBJECT
public:
    // track: the name of the track it plays.
    explicit PlayerWindow(const QString &track, QWidget *parent = nullptr);

private Q_SLOTS:
    void playOrPause();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showState();

    bool playing = true;
    ZLabel *state;
    ZSoftKey *keys;
};
