#pragma once

#include "platform/qcopchannel.h"

#include <QObject>

class Catalogue;
class Kestrel;
class ZLanguage;
class ZSettings;

// The program's one main window while it exists, and a resident instance's channels: "show()"
// and "newshow()" on "KX/Kestrel/", and the side key pressed on "/hardkey/bc", pop it up.
class WindowKeeper : public QObject
{
    Q_OBJECT
public:
    WindowKeeper(ZSettings &settings, ZLanguage &language, const Catalogue &catalogue);
    ~WindowKeeper() override;

    // Shows the window again, or builds a new one when there is none.
    void showMainWindow();
    void deleteMainWindow();
    // Serves own, the claimed "KX/Kestrel/", and listens on the hard-key broadcast (a resident
    // instance only).
    void listenChannels(QCopChannel *own);

    Kestrel *mainWindow = nullptr;

public Q_SLOTS:
    void siganalReceived(const QCString &msg, const QByteArray &data);

private:
    ZSettings &settings;
    ZLanguage &language;
    const Catalogue &catalogue;
};

// The whole run: "-daemon" as the first argument makes it resident; a start while a resident
// instance runs (or claims the channel first) only asks that one to show itself.
int runKestrel(int argc, char **argv);
