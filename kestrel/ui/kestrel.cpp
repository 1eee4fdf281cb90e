#include "ui/kestrel.h"

#include "application/childrun.h"
#include "application/frontwindow.h"
#include "application/zapplication.h"
#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "dialogs/zmessagedlg.h"
#include "dialogs/zpopup.h"
#include "dialogs/zsinglecapturedlg.h"
#include "look/ownpicture.h"
#include "look/zlook.h"
#include "model/catalogue.h"
#include "model/loadmonitor.h"
#include "model/processcontrol.h"
#include "model/processscan.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"
#include "platform/qcopchannel.h"
#include "platform/visiblename.h"
#include "ui/favourites.h"
#include "ui/infopanel.h"
#include "ui/savenote.h"
#include "ui/taskitem.h"
#include "ui/taskrows.h"
#include "ui/zaboutdialog.h"
#include "ui/zaddappdlg.h"
#include "ui/zappsetting.h"
#include "ui/znumselect.h"
#include "ui/zprocinfodlg.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>
#include <QTimer>

#include <memory>

namespace
{
// How long a show waits at most for the system's return to idle to come round: it comes in
// milliseconds, but a busy handset may take a few seconds.
const int returnToIdleWaitMs = 3000;

bool isKeyEvent(const QEvent *event)
{
    // Qt sends a ShortcutOverride ahead of a key press, so it has to be held back together with
    // the press.
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
           event->type() == QEvent::ShortcutOverride;
}
} // namespace

Kestrel::Kestrel(ZSettings &settings, ZLanguage &language, const Catalogue &catalogue)
    : ZKbMainWidget(3, nullptr, "ZMainWidget", 1), settings(settings), language(language),
      catalogue(catalogue)
{
    traceLine(QStringLiteral("Check run SDL app"));
    if (QCopChannel::isRegistered(Channel::sdlPrograms)) {
        Channel::sendHide();
        traceLine(QStringLiteral("Send hide SDL lib"), true, true);
    }
    traceLine(QLatin1String("Kestrel Channel: ") +
                  QString::fromLatin1(ZApplication::instance()->channelName()),
              true, true);
    CreateWindow();
    show();
}

Kestrel::~Kestrel()
{
    // Takes back the filter set in CreateWindow while this object is still whole, before its child
    // widgets are torn down.
    qApp->removeEventFilter(this);
}

void Kestrel::CreateWindow()
{
    qApp->installEventFilter(this);
    traceLine(QStringLiteral("CreateWindow: interface"));
    setMainWidgetTitle(QStringLiteral("Kestrel"));
    tabWidget = new ZNavTabWidget(this, nullptr, 53);
    const QPixmap taskIcon = ownPicture(settings.appDir + QLatin1String("/img/tab_task.png"));
    const QPixmap favouritesIcon =
        ownPicture(settings.appDir + QLatin1String("/img/tab_favorits.png"));

    taskPage = new QWidget;
    procList = new ZListBox(QStringLiteral("%16I%294M%20M"), taskPage, 0, 40);
    procList->setFixedWidth(ZLook::ScreenWidth - InfoPanel::panelWidth);
    infoPanel = new InfoPanel(settings);
    auto *row = new QHBoxLayout(taskPage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(procList);
    row->addWidget(infoPanel);
    appList = new ZListBox(QStringLiteral("%I%M"), nullptr, 0, 40);
    applyListFonts();
    tabWidget->stopNextWhenKeyRepeat(true);
    tabWidget->addTab(taskPage, taskIcon, QString());
    tabWidget->addTab(appList, favouritesIcon, QString());
    setContentWidget(tabWidget);

    traceLine(QStringLiteral("CreateWindow: softkeys and menus"));
    softKey = new ZSoftKey("CST_2", this, this);
    buildTaskMenu();
    softKey->setTextForOptMenuHide(language.menu);
    softKey->setTextForOptMenuShow(language.sel, language.cancel);
    softKey->setText(ZSoftKey::Left, language.menu);
    softKey->setText(ZSoftKey::Right, language.exit);
    softKey->setClickedSlot(ZSoftKey::Right, SLOT(Quit()));
    attachMenu();
    setSoftKey(softKey);

    traceLine(QStringLiteral("CreateWindow: SIGNAL"));
    connect(appList, SIGNAL(selected(int)), this, SLOT(lbAppSel(int)));
    connect(procList, SIGNAL(selected(int)), this, SLOT(lbProcSel(int)));
    connect(qApp, SIGNAL(signalRaise()), this, SLOT(slotRaise()));
    connect(qApp, SIGNAL(askReturnToIdle(int)), this, SLOT(slotReturnToIdle(int)));
    connect(tabWidget, SIGNAL(currentChanged(QWidget *)), this, SLOT(slotPageChanged(QWidget *)));
    showList();
    showInfo();
    traceLine(QStringLiteral("CreateWindow: end"));
}

void Kestrel::applyListFonts()
{
    const QFont font = listFont(settings);
    for (ZListBox *list : {procList, appList}) {
        for (int region : {ZListBox::RegionAll, ZListBox::RegionA, ZListBox::RegionB}) {
            list->setItemFont(region, true, font);
            list->setItemFont(region, false, font);
        }
    }
}

void Kestrel::buildTaskMenu()
{
    newMenu({
        {language.show, "/img/show.png", SLOT(menu_procShow())},
        {language.quit, "/img/quit.png", SLOT(menu_procQuit())},
        {language.kill, "/img/quit.png", SLOT(menu_procKill())},
        {language.priority, "/img/priority.png", SLOT(menu_procPrioritet())},
        {language.info, "/img/info.png", SLOT(menu_procInfo())},
        {},
        {language.setting, "/img/flag.png", SLOT(menu_appSetting())},
        {},
        {language.about, "/img/about.png", SLOT(about())},
        {language.exit, "/img/exit.png", SLOT(Quit())},
    });
}

void Kestrel::buildAppMenu()
{
    newMenu({
        {language.add, "/img/app_add.png", SLOT(menu_appAdd())},
        {language.del, "/img/app_del.png", SLOT(menu_appDel())},
        {language.ren, "/img/app_ren.png", SLOT(menu_appRen())},
        {},
        {language.setting, "/img/flag.png", SLOT(menu_appSetting())},
        {},
        {language.about, "/img/about.png", SLOT(about())},
        {language.exit, "/img/exit.png", SLOT(Quit())},
    });
}

void Kestrel::newMenu(std::initializer_list<MenuItem> items)
{
    optMenu =
        new ZOptionsMenu(QRect(0, 0, ZLook::ScreenWidth, ZLook::ScreenHeight), softKey, 0, 55);
    optMenu->setItemSpacing(10);
    int id = 0;
    for (const MenuItem &item : items) {
        if (!item.slot) {
            optMenu->insertSeparator(id, id);
        } else {
            optMenu->insertItem(item.text, settings.appDir + QLatin1String(item.icon), this,
                                item.slot, true, id, id);
        }
        ++id;
    }
}

void Kestrel::attachMenu()
{
    softKey->setOptMenu(ZSoftKey::Left, optMenu);
}

void Kestrel::slotPageChanged(QWidget *)
{
    // The softkey has to let go of the menu before it is deleted, or it would be left with a
    // pointer to a destroyed object.
    softKey->setOptMenu(ZSoftKey::Left, nullptr);
    delete optMenu;
    if (tabWidget->currentPageIndex() == 0)
        buildTaskMenu();
    else
        buildAppMenu();
    attachMenu();
    // Fills the list only when it has no rows; once built it always has its two fixed rows, so
    // later page changes leave the row the user was on alone.
    if (appList->count() == 0)
        rebuildAppList();
}

void Kestrel::showList()
{
    traceLine(QStringLiteral("showList"));
    procList->clear();
    fillProcList();
    traceLine(QStringLiteral("showList: end"));
}

void Kestrel::fillProcList()
{
    ProcessScan scan = scanProcesses(settings, language);
    phonePid = scan.phonePid;
    if (settings.showNativIcon)
        catalogue.Nativ(scan.tasks);
    catalogue.LoadIMG(scan.tasks, settings);
    tasks = scan.tasks;
    showTasks(*procList, tasks, settings.appDir);
}

void Kestrel::showInfo()
{
    traceLine(QStringLiteral("showInfo"));
    infoPanel->setMemInfo();
    slotUpdate();
    procList->setFocus();
    // The timer is made once; a further call only restarts its interval. The direct slotUpdate
    // above fills in the CPU figures without waiting for the first tick.
    if (!updateTimer) {
        updateTimer = new QTimer(this);
        connect(updateTimer, SIGNAL(timeout()), this, SLOT(slotUpdate()));
    }
    updateTimer->start(LoadPanel::updateIntervalMs);
    traceLine(QStringLiteral("showInfo: end"));
}

void Kestrel::slotUpdate()
{
    infoPanel->updateCpu();
    if (settings.timeInCaption)
        setMainWidgetTitle(captionText(QTime::currentTime()));
}

// Rebuilds the favourites and puts the cursor on the row of slot, or near fallbackRow when that
// slot is not listed. With slots 0, 3 and 7 listed, slot 7 is at index 2 and so in row 4.
void Kestrel::rebuildAppList(int slot, int fallbackRow)
{
    appList->clear();
    Favourites::buildAppList(*appList, settings, language);
    const int row = int(listedSlots().indexOf(slot));
    // A fallback past the end moves to the last row: after the last of three favourites is
    // deleted, row 4 becomes row 3, as four rows are left.
    int current =
        row >= 0 ? row + Favourites::firstRow : std::min(fallbackRow, appList->count() - 1);
    // Row 1 is the separator and an index below 0 is no row, so both go to the minimize-all row.
    if (current < Favourites::firstRow)
        current = 0;
    appList->setCurrentItem(current);
}

// The slots in the order of their rows; an index in this result plus firstRow is the list row,
// which rebuildAppList relies on.
QList<int> Kestrel::listedSlots() const
{
    QList<int> listed;
    for (int i = Favourites::firstRow; i < appList->count(); ++i) {
        if (const auto *row = dynamic_cast<const TaskItem *>(appList->item(i)))
            listed << row->appIndex;
    }
    return listed;
}

bool Kestrel::eventFilter(QObject *watched, QEvent *event)
{
    if (holdingKeys && isKeyEvent(event))
        return true;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == HandsetKey::Red) {
        Quit();
        return true;
    }
    if (event->type() == QEvent::KeyRelease && watched == procList) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (settings.showInfoByGreen && key == HandsetKey::Green)
            menu_procInfo();
        if (settings.killByC && key == HandsetKey::Clear)
            menu_procKill();
    }
    return ZKbMainWidget::eventFilter(watched, event);
}

void Kestrel::Quit()
{
    // Only asks the event loop to end and then returns, so statements after a call to Quit still
    // run.
    QCoreApplication::exit(0);
}

void Kestrel::slotRaise()
{
    traceLine(QStringLiteral("slot_Raise()"), true);
    show();
    FrontWindow::bring(this);
    traceLine(QString(), false, true);
}

void Kestrel::slotReturnToIdle(int n)
{
    traceLine(QStringLiteral("slot_ReturnToIdle(%1)").arg(n), true);
    hide();
    traceLine(QString(), false, true);
}

// 0 stands for no process row; the quit and information entries stop on it.
int Kestrel::currentPid() const
{
    const auto *row = dynamic_cast<const TaskItem *>(procList->item(procList->currentItem()));
    return row ? row->pid : 0;
}

int Kestrel::currentSlot() const
{
    const int index = appList->currentItem();
    const auto *row = dynamic_cast<const TaskItem *>(appList->item(index));
    // The row test is needed because the two fixed rows are TaskItems too, with appIndex left at
    // 0: without it, renaming on the minimize-all row would hit slot 0.
    return row && index >= Favourites::firstRow ? row->appIndex : -1;
}

const Task *Kestrel::taskOf(int pid) const
{
    for (const Task &task : tasks) {
        if (task.pid == pid)
            return &task;
    }
    return nullptr;
}

void Kestrel::removeRowOf(int pid)
{
    tasks.removeIf([pid](const Task &task) { return task.pid == pid; });
    for (int i = 0; i < procList->count(); ++i) {
        const auto *row = dynamic_cast<const TaskItem *>(procList->item(i));
        if (row && row->pid == pid) {
            procList->removeItem(i);
            break;
        }
    }
    procList->updateList(0);
}

void Kestrel::minimizeAll(bool raisePhone)
{
    traceLine(QStringLiteral("Miniumized all app"));
    if (settings.sendGoToIDLE)
        Channel::sendReturnToIdle(-5001);
    if (raisePhone && settings.sendReaisePhone)
        Channel::sendRaise(phonePid);
    QCoreApplication::processEvents();
}

void Kestrel::showApp(int pid)
{
    // The system hands its return to idle on to every application; the raise goes once the
    // chosen one has been handed its copy (heard here too, as every listener of its channel
    // hears it), so that the raised application ends in front of the idle screen. Waiting for
    // this one's own copy is not enough: the chosen one's may be handed on after it. One
    // without a channel is handed none: then this one's own copy is waited for. The idle
    // screen is not raised: its raise and the application's would reach the screen in either
    // order, leaving the idle screen in front as often as not.
    const bool idleAnnounced = settings.sendGoToIDLE && QCopChannel::isRegistered(Channel::system);
    bool idleReached = false;
    QEventLoop wait;
    const auto reached = [&] {
        idleReached = true;
        wait.quit();
    };
    const QCString chosenChannel = Channel::application(pid);
    std::unique_ptr<QCopChannel> chosen;
    if (idleAnnounced && QCopChannel::isRegistered(chosenChannel)) {
        chosen = std::make_unique<QCopChannel>(chosenChannel);
        connect(chosen.get(), &QCopChannel::received, &wait, [reached](const QCString &msg) {
            if (msg == Message::returnToIdle)
                reached();
        });
    } else {
        connect(ZApplication::instance(), &ZApplication::askReturnToIdle, &wait, reached);
    }
    minimizeAll(false);
    if (idleAnnounced && !idleReached) {
        QTimer::singleShot(returnToIdleWaitMs, &wait, &QEventLoop::quit);
        holdingKeys = true;
        wait.exec();
        holdingKeys = false;
    }
    traceLine(QStringLiteral("App [%1] show").arg(pid));
    Channel::sendRaise(pid);
    QCoreApplication::processEvents();
    Quit();
}

void Kestrel::lbProcSel(int index)
{
    if (const auto *row = dynamic_cast<const TaskItem *>(procList->item(index)))
        showApp(row->pid);
}

void Kestrel::menu_procShow()
{
    if (procList->currentItem() >= 0)
        lbProcSel(procList->currentItem());
}

void Kestrel::menu_procQuit()
{
    const int pid = currentPid();
    if (pid <= 0)
        return;
    Channel::sendQuickQuit(pid);
    // The note says the window waits, in the event loop; Cancel stops waiting and keeps the row.
    ZPopup note(ZPopup::Normal, this);
    note.setTitle(visibleName(taskOf(pid)->name));
    note.setInstructText(language.quitWait);
    note.setSoftkeyText(QString(), language.cancel);
    ExitWatch watch(pid, quitPace);
    connect(&watch, &ExitWatch::ended, &note, &ZPopup::accept);
    connect(&watch, &ExitWatch::gaveUp, &note, &ZPopup::reject);
    watch.start();
    if (note.exec() == 1)
        removeRowOf(pid);
}

void Kestrel::menu_procKill()
{
    const int pid = currentPid();
    if (pid <= 0)
        return;
    switch (killProcess(pid)) {
    case ControlResult::Success:
    case ControlResult::NoSuchProcess:
        removeRowOf(pid); // it is gone, or going
        break;
    default:
        showNote(language.killFailed, pid);
    }
}

void Kestrel::menu_procPrioritet()
{
    const int pid = currentPid();
    if (pid <= 0)
        return;
    auto *picker = new ZNumSelect(this, language.priority + QLatin1Char(':'), language);
    // A priority that cannot be read shows as -1.
    picker->setValue(processPriority(pid).value_or(-1));
    if (picker->exec() == 1 && setProcessPriority(pid, picker->value()) != ControlResult::Success)
        showNote(language.priorityFailed, pid);
    delete picker;
}

void Kestrel::showNote(const QString &text, int pid)
{
    const Task *task = taskOf(pid);
    const QString name = visibleName(task ? task->name : QString::number(pid));
    ZMessageDlg note(QString(), QString(text).replace(QLatin1String("%1"), name),
                     ZMessageDlg::JustOk, 0, this);
    note.exec();
}

void Kestrel::menu_procInfo()
{
    const int pid = currentPid();
    if (pid <= 0)
        return;
    auto *dialog = new ZProcInfoDlg(pid, settings, language);
    dialog->exec();
    delete dialog;
}

void Kestrel::about()
{
    auto *dialog = new ZAboutDialog(settings, language);
    dialog->exec();
    delete dialog;
}

void Kestrel::menu_appSetting()
{
    traceLine(QStringLiteral("menu_appSetting: Start"));
    auto *dialog = new ZAppSetting(settings, language);
    if (dialog->exec() == 1)
        reapplySettings();
    delete dialog;
    traceLine(QStringLiteral("menu_appSetting: End"));
}

// Both lists are filled anew, not just redrawn, because the settings also decide which processes
// are listed and which icons the favourites get.
void Kestrel::reapplySettings()
{
    procList->clear();
    applyListFonts();
    infoPanel->applyFont();
    fillProcList();
    rebuildAppList();
    procList->setFocus();
}

void Kestrel::menu_appAdd()
{
    auto *dialog = new ZAddAppDlg(settings, language);
    if (dialog->exec() == 1) {
        // The list is not rebuilt yet, so it still shows the slots from before the dialog, while
        // Favourites::name reads the file as it is now. The first slot named there but not listed
        // is the new one: with 0, 1 and 3 listed and slot 2 now named, added becomes 2. If none is
        // found it stays -1 and the cursor keeps its row.
        const QList<int> before = listedSlots();
        int added = -1;
        for (int slot = 0; slot < Favourites::slotCount && added < 0; ++slot) {
            if (!before.contains(slot) && !Favourites::name(slot).isEmpty())
                added = slot;
        }
        rebuildAppList(added, appList->currentItem());
    }
    delete dialog;
}

void Kestrel::lbAppSel(int index)
{
    if (index == 0) {
        minimizeAll();
        Quit();
        return;
    }
    const auto *row = dynamic_cast<const TaskItem *>(appList->item(index));
    if (index < Favourites::firstRow || !row)
        return;
    const QString run = Favourites::run(row->appIndex);
    if (run.isEmpty())
        return;
    if (Favourites::isAppId(run)) {
        traceLine(QLatin1String("Run app from AppId: ") + run);
        Channel::sendLaunch(QUuid::fromString(run));
    } else {
        traceLine(QLatin1String("Run app from path: ") + run);
        // A favourite's own command line, as the user stored it; the window does not wait
        // for the program it starts.
        ChildRun::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), run});
    }
    Quit();
}

void Kestrel::menu_appRen()
{
    const int slot = currentSlot();
    if (slot < 0)
        return;
    traceLine(QStringLiteral("Ren index = %1").arg(slot));
    auto *dialog =
        new ZSingleCaptureDlg(QString(), language.dlgRen, ZSingleCaptureDlg::Normal, this);
    dialog->getLineEdit()->setText(Favourites::name(slot));
    if (dialog->exec() == 1) {
        if (!Favourites::rename(slot, dialog->getResultText()))
            noteSaveFailed(this, language);
        rebuildAppList(slot, appList->currentItem());
    }
    delete dialog;
}

void Kestrel::menu_appDel()
{
    const int slot = currentSlot();
    if (slot < 0)
        return;
    traceLine(QStringLiteral("Del index = %1").arg(slot));
    if (!Favourites::remove(slot))
        noteSaveFailed(this, language);
    rebuildAppList(-1, appList->currentItem());
}
