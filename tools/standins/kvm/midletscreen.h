#pragma once

#include "widgets/zkbmainwidget.h"

// The screen of a running MIDlet: its name (or that none was found for its number). The red
// key and either soft key end the VM, as ending the MIDlet does.
class MidletScreen : public ZKbMainWidget
{
    Q_OBJECT
public:
    MidletScreen(const QByteArray &number, const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void end();
};
