/*
 * Shows a clock that keeps itself up to date, and opens the task manager on request. The
 * constructor builds the labels and then calls showTime(), which fills them and sets the timer;
 * each timeout calls showTime() again, so the clock runs as long as each call restarts the timer.
 * showTasks() works only through channel messages and the system registry, and starts no process
 * itself.
 */
#include "idlescreen.h"

#include "look/zlook.h"
#include "platform/channels.h"
#include "platform/registries.h"
#include "widgets/zsoftkey.h"

#include "widgets/zlabel.h"
#include <QDateTime>

#include <QVBoxLayout>

namespace
{
// The task manager's program file, as the system registry names it.
const char taskManagerExec[] = "kestrel";

ZLabel *line(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new ZLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ZLook::font(pixelSize, bold));
    return label;
}
} // namespace

IdleScreen::IdleScreen(QWidget *parent) : ZKbMainWidget(3, parent)
{
    setMainWidgetTitle(QStringLiteral("Idle"));
    setFullScreenMode(true);
    auto *face = new QWidget;
    auto *layout = new QVBoxLayout(face);
    layout->addStretch(2);
    time = line(QString(), 48, true, face);
    date = line(QString(), 15, false, face);
    layout->addWidget(time);
    layout->addWidget(date);
    layout->addStretch(1);
    layout->addWidget(line(QStringLiteral("Idle"), 13, false, face));
    layout->addStretch(1);
    setContentWidget(face);

    auto *keys = new ZSoftKey("CST_2", this, this);
    keys->setText(ZSoftKey::Left, QStringLiteral("Tasks"));
    keys->setClickedSlot(ZSoftKey::Left, SLOT(showTasks()));
    setSoftKey(keys);

    // Single shot, because the wait differs from call to call and showTime() sets it anew each
    // time.
    clock.setSingleShot(true);
    connect(&clock, &QTimer::timeout, this, &IdleScreen::showTime);
    // Must come after the labels and the connection are made: it writes to both labels and starts
    // the timer.
    showTime();
}

void IdleScreen::comeToFront()
{
    show();
    raise();
    activateWindow();
}

// A resident task manager shows itself; otherwise the application manager starts the task
// manager of the system registry.
void IdleScreen::showTasks()
{
    // A registered channel means a task manager is already running, so it is asked to show itself
    // and none is launched.
    if (QCopChannel::isRegistered(Channel::taskManager)) {
        Channel::sendShow();
        return;
    }
    for (const Registries::Entry &entry : Registries::readEntries(Registries::systemRegistry())) {
        if (entry.exec == QLatin1String(taskManagerExec)) {
            Channel::sendLaunch(QUuid::fromString(entry.appId));
            return;
        }
    }
    // Reached only when no entry's exec matched; the key press then has no effect but this
    // warning.
    qWarning("phone: the system registry lists no task manager (%s)", taskManagerExec);
}

// Shows the time and wakes again at the start of the next minute.
void IdleScreen::showTime()
{
    // Read once, so that the time, the date and the wait all come from the same moment, even
    // around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    time->setText(now.toString(QStringLiteral("HH:mm")));
    date->setText(now.toString(QStringLiteral("dddd, d MMMM yyyy")));
    // At 12:34:56.250 this is 1000 * 4 - 250 = 3750 ms. The wait runs from 1 ms to 60000 ms and is
    // never zero.
    clock.start(1000 * (60 - now.time().second()) - now.time().msec());
}
