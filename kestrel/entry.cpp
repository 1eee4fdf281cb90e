#include "entry.h"

#include "application/frontwindow.h"
#include "application/zapplication.h"
#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "look/ownpicture.h"
#include "look/zlook.h"
#include "model/catalogue.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"
#include "ui/infopanel.h"
#include "ui/kestrel.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace
{
// Sets up once what the first frame of every window needs, so that a resident instance shows
// its first window as quickly as the later ones: the font database and the text faces of the
// look, the picture readers, the faces the load panel fits its figures in, and the platform's
// machinery for native windows (one is made, never shown).
void prepareFirstFrame(const ZSettings &settings)
{
    const SilentTraces quiet;
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, ownPicture(settings.appDir + QLatin1String("/img/app.png")));
    for (const QFont &font : {QApplication::font(), ZLook::titleFont()}) {
        painter.setFont(font);
        painter.drawText(0, 16, QStringLiteral("Kestrel"));
    }
    QWidget rehearsal;
    rehearsal.resize(ZLook::ScreenWidth, ZLook::ScreenHeight);
    auto *panel = new InfoPanel(settings);
    panel->setParent(&rehearsal);
    panel->setMemInfo();
    panel->updateCpu();
    rehearsal.winId();
    rehearsal.grab();
}
} // namespace

WindowKeeper::WindowKeeper(ZSettings &settings, ZLanguage &language, const Catalogue &catalogue)
    : settings(settings), language(language), catalogue(catalogue)
{
}

WindowKeeper::~WindowKeeper()
{
    deleteMainWindow();
}

void WindowKeeper::showMainWindow()
{
    if (mainWindow) {
        mainWindow->show();
        FrontWindow::bring(mainWindow);
    } else
        mainWindow = new Kestrel(settings, language, catalogue);
}

void WindowKeeper::deleteMainWindow()
{
    delete mainWindow;
    mainWindow = nullptr;
}

void WindowKeeper::listenChannels(QCopChannel *own)
{
    own->setParent(this);
    own->setObjectName(QStringLiteral("Kestrel"));
    connect(own, SIGNAL(received(QCString, QByteArray)), this,
            SLOT(siganalReceived(QCString, QByteArray)));
    auto *keys = new QCopChannel(Channel::hardKeys, this);
    connect(keys, SIGNAL(received(QCString, QByteArray)), this,
            SLOT(siganalReceived(QCString, QByteArray)));
}

void WindowKeeper::siganalReceived(const QCString &msg, const QByteArray &data)
{
    if (msg == Message::show || msg == Message::newShow) {
        if (Message::readNothing(data))
            showMainWindow();
    } else if (msg == Message::key) {
        const std::optional<Message::Key> key = Message::readKey(data);
        if (!key)
            return;
        std::printf("Key %d, type %d\n", int(key->code), int(key->type));
        std::fflush(stdout);
        if (key->code == HandsetKey::Side && key->type == Message::KeyPressed)
            showMainWindow();
    }
}

int runKestrel(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    warnOfUnknownArguments({QStringLiteral("-daemon")});
    const bool isDaemon = argc > 1 && std::strcmp(argv[1], "-daemon") == 0;
    // A resident start claims its channel before anything else: of two starting at the same
    // instant only one gets it, and the other hands over as to a resident instance.
    QCopChannel *own = isDaemon ? QCopChannel::claim(Channel::taskManager) : nullptr;
    if (isDaemon ? !own : QCopChannel::isRegistered(Channel::taskManager)) {
        Channel::sendShow();
        delete app;
        return 0;
    }
    auto *language = new ZLanguage;
    auto *settings = new ZSettings(*language, QCoreApplication::applicationFilePath());
    auto *catalogue = new Catalogue;
    catalogue->buildIconList();
    catalogue->buildJavaNameList(settings->javaFolderInSD);
    auto *keeper = new WindowKeeper(*settings, *language, *catalogue);
    if (isDaemon) {
        // Before the line that says the resident instance is there: what the rehearsal traces
        // belongs to the start, not to a window.
        prepareFirstFrame(*settings);
        debugTrace(QStringLiteral("isDaemon"));
        keeper->listenChannels(own);
        for (;;) {
            ZApplication::exec();
            keeper->deleteMainWindow();
        }
    }
    keeper->showMainWindow();
    const int status = ZApplication::exec();
    delete keeper;
    delete catalogue;
    delete settings;
    delete language;
    delete app;
    return status;
}
