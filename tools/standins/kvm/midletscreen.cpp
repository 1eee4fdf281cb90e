/*
 * Builds the VM's one screen from a MIDlet number and name, either of which may be empty, and ends
 * the program from it. The constructor picks the title and text by which of the two is empty. Both
 * soft keys and the red key lead to end(), which quits the application's event loop.
 */
#include "midletscreen.h"

#include "application/zapplication.h"
#include "platform/handsetkeys.h"
#include "widgets/zlabel.h"
#include "widgets/zsoftkey.h"

#include <QKeyEvent>

MidletScreen::MidletScreen(const QByteArray &number, const QString &name)
{
    const QString shownNumber = QString::fromUtf8(number);
    setMainWidgetTitle(name.isEmpty() ? QStringLiteral("Java") : name);
    QString text;
    // The number is tested first: without one there is no name either, and the next branch would
    // report a missing MIDlet with a blank number.
    if (number.isEmpty())
        text = QStringLiteral("No MIDlet to run.\nStart the VM with -launch and a MIDlet number.");
    else if (name.isEmpty())
        text = QStringLiteral("No MIDlet %1 is installed.").arg(shownNumber);
    else
        text = QStringLiteral("%1\n\nMIDlet %2 is running.").arg(name, shownNumber);
    auto *label = new ZLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    setContentWidget(label);

    auto *keys = new ZSoftKey("CST_2", this, this);
    keys->setText(ZSoftKey::Left, QStringLiteral("Back"));
    keys->setText(ZSoftKey::Right, QStringLiteral("Exit"));
    keys->setClickedSlot(ZSoftKey::Left, this, SLOT(end()));
    keys->setClickedSlot(ZSoftKey::Right, this, SLOT(end()));
    setSoftKey(keys);
}

void MidletScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == HandsetKey::Red) {
        end();
        return;
    }
    ZKbMainWidget::keyPressEvent(event);
}

void MidletScreen::end()
{
    ZApplication::instance()->quit();
}
