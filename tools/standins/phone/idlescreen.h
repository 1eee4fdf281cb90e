#pragma once

#include "widgets/zkbmainwidget.h"

#include <QTimer>

class ZLabel;

// The handset's idle screen: the time, the date and "Idle" over the whole screen, above the
// soft-key bar. It comes to the front when the system asks for a return to idle or raises it;
// the left soft key ("Tasks") asks a resident task manager to show itself, or the application
// manager to start the task manager. It never leaves by a key: the red key on the idle screen
// keeps it.
class IdleScreen : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit IdleScreen(QWidget *parent = nullptr);

public Q_SLOTS:
    void comeToFront();
    void showTasks();

private Q_SLOTS:
    void showTime();

private:
    ZLabel *time;
    ZLabel *date;
    QTimer clock;
};
