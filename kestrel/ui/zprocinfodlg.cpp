#include "ui/zprocinfodlg.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "look/zlook.h"
#include "model/processcontrol.h"
#include "model/processscan.h"
#include "model/procfiles.h"
#include "platform/visiblename.h"
#include "widgets/zformcontainer.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zsoftkey.h"

#include <QApplication>

namespace
{

// Works on a copy of the application's font, so the size changes for the caller's labels alone.
QFont defaultFontAt(int points)
{
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

} // namespace

ZProcInfoDlg::ZProcInfoDlg(int pid, const ZSettings &settings, const ZLanguage &language)
{
    traceLine(QStringLiteral("ZProcInfoDlg: Start"));
    setMainWidgetTitle(language.dlgProcInfo);
    traceLine(QStringLiteral("ZProcInfoDlg: Get Cmd line"));
    const QString cmdline = readCmdline(pid);
    traceLine(QStringLiteral("ZProcInfoDlg: Add visual component"));
    tabs = new ZNavTabWidget(this, nullptr, 53);
    const QPixmap infoIcon(settings.appDir + QLatin1String("/img/info.png"));
    const QPixmap libraryIcon(settings.appDir + QLatin1String("/img/liblist.png"));
    addInfoPage(pid, cmdline, language);
    addLibraryList(pid);
    tabs->addTab(infoPage, infoIcon, QString());
    tabs->addTab(libraryList, libraryIcon, QString());
    setContentWidget(tabs);
    // Connected after both tabs are in, so adding them does not call the slot during construction.
    connect(tabs, SIGNAL(currentChanged(QWidget *)), this, SLOT(slotPageChanged(QWidget *)));

    auto *keys = new ZSoftKey(nullptr, this, this);
    keys->setText(ZSoftKey::Left, language.ok);
    keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
    setCSTWidget(keys);
    traceLine(QStringLiteral("ZProcInfoDlg: End"));
}

void ZProcInfoDlg::addInfoPage(int pid, const QString &cmdline, const ZLanguage &language)
{
    infoPage = new ZFormContainer(this, 0, 23);
    const QFont rowFont = defaultFontAt(14);
    auto addRow = [this](const QString &text, const QFont &font, int width) {
        auto *label = new ZLabel(text, this, nullptr, 0, 87);
        label->setFont(font);
        label->setFixedWidth(width);
        label->setAutoResize(true);
        infoPage->addChild(label, true);
        return label;
    };
    addRow(visibleName(shortProcName(cmdline)), defaultFontAt(20), ZLook::ScreenWidth)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    addRow(QLatin1String("Pid: ") + QString::number(pid), rowFont, ZLook::ScreenWidth);
    addRow(QLatin1String("Cmd: ") + visibleName(cmdline), rowFont, 315)->setLeading(14);
    addRow(visibleName(readStatusField(pid, QStringLiteral("VmSize:"), true)), rowFont,
           ZLook::ScreenWidth);
    addRow(visibleName(readStatusField(pid, QStringLiteral("State:"), true)), rowFont,
           ZLook::ScreenWidth);
    addRow(language.threads + QLatin1String(": ") +
               visibleName(readStatusField(pid, QStringLiteral("Threads:"), false)),
           rowFont, ZLook::ScreenWidth);
    const bool root =
        readStatusField(pid, QStringLiteral("Uid:"), false) == QLatin1String("0\t0\t0\t0");
    addRow(language.runUser + QLatin1String(": ") +
               (root ? QLatin1String("root") : QLatin1String("EZX")),
           rowFont, ZLook::ScreenWidth);
    addRow(language.priority + QLatin1String(": ") +
               QString::number(processPriority(pid).value_or(-1)),
           rowFont, ZLook::ScreenWidth);
}

void ZProcInfoDlg::addLibraryList(int pid)
{
    libraryList = new ZListBox(QStringLiteral("%I%M"), this, 0, 40);
    libraryList->setFixedWidth(ZLook::ScreenWidth);
    QFont font = defaultFontAt(12);
    font.setWeight(QFont::Bold);
    libraryList->setItemFont(ZListBox::RegionAll, false, font);
    libraryList->setItemFont(ZListBox::RegionAll, true, font);
    traceLine(QStringLiteral("ZProcInfoDlg: Get loadded lib"));
    for (const QString &path : mappedFiles(pid)) {
        auto *row = new ZListBoxItem(libraryList, QString());
        row->appendSubItem(1, visibleName(path), true);
        libraryList->insertItem(row, -1, true);
    }
}

// Goes by the index instead of the page passed in; 0 and 1 follow the order of the addTab() calls
// in the constructor, so reordering the tabs means changing this too.
void ZProcInfoDlg::slotPageChanged(QWidget *)
{
    if (tabs->currentPageIndex() == 0)
        infoPage->setFocus();
    else if (tabs->currentPageIndex() == 1)
        libraryList->setFocus();
}
