#include "corvidgui.h"

#include "application/zapplication.h"
#include "catalogue.h"
#include "dialogs/zmessagedlg.h"
#include "javastorage.h"
#include "look/picturefile.h"
#include "look/zglobal.h"
#include "platform/cardstorage.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/makefolders.h"
#include "platform/visiblename.h"
#include "suiteremoval.h"
#include "vmrun.h"
#include "widgets/zformcontainer.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace
{
const char rowLayout[] = "%I48%M";

// Runs a pop-up to its end and deletes it.
int runPopup(ZPopup *popup)
{
    const int answer = popup->exec();
    delete popup;
    return answer;
}

bool isJavaFolder(const QString &folder)
{
    return QFileInfo(handsetPath(folder)).isDir();
}

// A suite's name as the screen shows it.
QString shownName(const appobj &record)
{
    return visibleName(QString::fromUtf8(record.name));
}

QString pictureFileOf(const appobj &record)
{
    return handsetPath(QString::fromUtf8(record.dir + '/' + JavaStorage::pictureInSuite()));
}
// The first few names of a list, and how many in all when there are more.
QString someNames(const QStringList &names)
{
    constexpr int named = 3;
    QString shown = names.mid(0, named).join(QStringLiteral(", "));
    if (names.size() > named)
        shown += QStringLiteral(", … (%1)").arg(names.size());
    return shown;
}

} // namespace

CorvidGUI::CorvidGUI(QWidget *parent, const QString &programPath)
    : ZKbMainWidget(3, parent, "Corvid"),
      texts(programPath.isEmpty() ? QCoreApplication::arguments().value(0) : programPath)
{
    setAppTitle(QString::fromUtf8("Corvid::alpha"));
    makeFolders(HandsetFiles::javaExportFolder());
    form = new ZFormContainer(this, 0, 6);
    setContentWidget(form);
    softKey = new ZSoftKey(tr("CST_2A").toLatin1().constData(), form, this);
    optMenu = new ZOptionsMenu(ZGlobal::getContentR(false), this, 0, 55);
    cardPresent = isJavaFolder(HandsetFiles::cardJavaFolder());
    fillOptionsMenu();
    setUpSoftKeys();
    addPages();
    initBoxes();
    connect(phoneList, SIGNAL(selected(int)), this, SLOT(objectSelected(int)));
    connect(cardList, SIGNAL(selected(int)), this, SLOT(objectSelected(int)));
    // Once the window shows its lists.
    QTimer::singleShot(0, this, &CorvidGUI::greet);
}

CorvidGUI::~CorvidGUI() = default;
QString CorvidGUI::lc(const char *key)
{
    return texts.lc(key);
}

void CorvidGUI::fillOptionsMenu()
{
    if (cardPresent)
        optMenu->insertItem(lc("OP_GETJAR"), nullptr, this, SLOT(getJar()));
    optMenu->insertItem(lc("OP_UNINST"), nullptr, this, SLOT(uninst()));
    optMenu->insertItem(lc("OP_PROPS"), nullptr, this, SLOT(props()));
    optMenu->insertItem(lc("OP_ABOUT"), nullptr, this, SLOT(about()));
}

void CorvidGUI::setUpSoftKeys()
{
    softKey->setText(ZSoftKey::Left, lc("SK_OPT"));
    softKey->setText(ZSoftKey::Right, lc("SK_QUIT"));
    softKey->setTextForOptMenuHide(lc("SK_OPT"));
    softKey->setTextForOptMenuShow(lc("SK_SEL"), lc("SK_CANCEL"));
    softKey->setOptMenu(ZSoftKey::Left, optMenu);
    softKey->setClickedSlot(ZSoftKey::Right, SLOT(quit()));
    setSoftKey(softKey);
}

void CorvidGUI::addPages()
{
    tabs = new ZNavTabWidget(form, nullptr, 63);
    form->addChild(tabs, 0, 0);
    tabs->setFixedSize(ZGlobal::getContentR(false).size());
    tabs->stopNextWhenKeyRepeat(false);
    phoneList = new ZListBox(QString::fromLatin1(rowLayout), tabs, 0, 40);
    cardList = new ZListBox(QString::fromLatin1(rowLayout), tabs, 0, 40);
    // The order of the tabs fixes the page numbers: getCurObj and uninst take page 1 for the card
    // and page 0 for the phone.
    tabs->addTab(phoneList, iconReader.getIcon(QStringLiteral("ctact_mobile_tab.bmp"), true),
                 tr("phone"));
    tabs->addTab(cardList, iconReader.getIcon(QStringLiteral("fm_memory_card_tab.bmp"), true),
                 tr("sd"));
}

void CorvidGUI::initBoxes()
{
    if (isJavaFolder(HandsetFiles::cardJavaFolder())) {
        vmFolder = HandsetFiles::cardJavaFolder();
        const CardStorage::Found found = CardStorage::find();
        imsi = found.cardId;
        Catalogue::Suites card;
        if (found.outcome == StorageArea::Outcome::Outside)
            card.leadsElsewhere = true;
        else
            card = Catalogue::readCardSuites(imsi);
        cardLeadsElsewhere = card.leadsElsewhere;
        for (appobj &record : card.suites)
            append_sd_obj(std::move(record));
    }
    if (isJavaFolder(HandsetFiles::phoneJavaFolder())) {
        vmFolder = HandsetFiles::phoneJavaFolder();
        for (appobj &record : Catalogue::readPhoneSuites().suites)
            append_phone_obj(std::move(record));
    }
    refreshView();
}

void CorvidGUI::refreshView()
{
    cardList->clear();
    phoneList->clear();
    for (ZListBox *listBox : {cardList, phoneList}) {
        // A copy: an invalid entry removed leaves the list meanwhile.
        const QList<appobj> suites = listOf(listBox);
        for (const appobj &record : suites)
            append_obj_to_ui(record, listBox);
    }
}

QPixmap CorvidGUI::pictureOf(const appobj &record)
{
    // A picture that is there but does not decode (or is no regular file) leaves the suite as
    // it is, shown with the help icon.
    QImage picture = imageFile(pictureFileOf(record));
    if (picture.isNull())
        picture = iconReader.getIcon(QStringLiteral("help_std.bmp"), true).toImage();
    return QPixmap::fromImage(
        picture.scaled(pictureSize, pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void CorvidGUI::append_obj_to_ui(const appobj &record, ZListBox *listBox)
{
    if (!QFileInfo::exists(pictureFileOf(record))) {
        if (isInvalid == InvalidEntries::NotAsked)
            lostSuites << shownName(record);
        if (isInvalid == InvalidEntries::Remove && removeInvalid(record, listBox))
            return;
    }
    auto *row = new ZSettingItem(listBox, QString());
    row->setReservedData(record.serial);
    row->setPixmap(0, pictureOf(record));
    row->appendSubItem(1, shownName(record), false);
    listBox->insertItem(row);
}

bool CorvidGUI::removeInvalid(const appobj &record, ZListBox *listBox)
{
    const int where = listBox == cardList ? SuiteRemoval::Card : SuiteRemoval::Phone;
    if (!SuiteRemoval::uninstall(record.id, record.dir, where, imsi).ok()) {
        notRemoved << shownName(record);
        return false;
    }
    forget(record, where);
    return true;
}

void CorvidGUI::greet()
{
    welcome();
    if (cardLeadsElsewhere)
        showNote(lc("POP_ERROR"), lc("POP_CARD_ELSEWHERE"), "error_pop.bmp");
    askAboutLostSuites();
}

void CorvidGUI::askAboutLostSuites()
{
    if (isInvalid != InvalidEntries::NotAsked || lostSuites.isEmpty())
        return;
    const QString names = someNames(lostSuites);
    lostSuites.clear();
    // Over this window, which takes the keys again afterwards.
    const int answer = runPopup(new ZMessageDlg(lc("POP_INVALIDENTRY_TITLE"),
                                                lc("POP_INVALIDENTRY_TEXT") + '\n' + names,
                                                ZMessageDlg::YesNo, 0, this));
    isInvalid = answer ? InvalidEntries::Remove : InvalidEntries::Keep;
    if (isInvalid != InvalidEntries::Remove)
        return;
    refreshView();
    if (!notRemoved.isEmpty())
        showNote(lc("POP_INVALIDENTRY_TITLE"), lc("POP_UNINST_FAILED") + someNames(notRemoved),
                 "error_pop.bmp");
    notRemoved.clear();
}

QList<appobj> &CorvidGUI::listOf(ZListBox *listBox)
{
    return listBox == cardList ? sd_appobjects : phone_appobjects;
}

ZListBox *CorvidGUI::listBoxOf(int where)
{
    return where == SuiteRemoval::Card ? cardList : phoneList;
}

void CorvidGUI::append_sd_obj(appobj record)
{
    record.serial = ++lastSerial;
    sd_appobjects.append(std::move(record));
}

void CorvidGUI::append_phone_obj(appobj record)
{
    record.serial = ++lastSerial;
    phone_appobjects.append(std::move(record));
}

int CorvidGUI::rowOf(const appobj &record, ZListBox *listBox) const
{
    for (int row = 0; row < listBox->count(); ++row) {
        if (listBox->item(row)->getReservedData() == record.serial)
            return row;
    }
    return -1;
}

void CorvidGUI::forget(const appobj &record, int where)
{
    ZListBox *listBox = listBoxOf(where);
    listOf(listBox).removeIf([&record](const appobj &s) { return s.serial == record.serial; });
    if (const int row = rowOf(record, listBox); row != -1)
        listBox->removeItem(row);
}

std::optional<appobj> CorvidGUI::getCurObj()
{
    ZListBox *listBox = tabs->currentPageIndex() == 1 ? cardList : phoneList;
    if (const int row = listBox->currentItem(); row != -1) {
        const unsigned int serial = listBox->item(row)->getReservedData();
        for (const appobj &record : listOf(listBox)) {
            if (record.serial == serial)
                return record;
        }
    }
    auto *notice = new ZNoticeDlg(1, 2000, lc("POP_ERROR"), lc("POP_NO_OBJECT"));
    notice->setTitleIcon(iconReader.getIcon(QStringLiteral("error_pop.bmp"), true));
    runPopup(notice);
    return std::nullopt;
}

void CorvidGUI::getJar()
{
    const std::optional<appobj> record = getCurObj();
    if (!record)
        return;
    const QString jar = visibleName(QFileInfo(QString::fromUtf8(record->jarPath)).fileName());
    if (SuiteRemoval::exportJar(record->jarPath))
        showNote(lc("POP_EXPORT_TITLE"),
                 lc("POP_EXPORT_DONE") + HandsetFiles::javaExportFolder() + jar, "info_pop.bmp");
    else
        showNote(lc("POP_EXPORT_TITLE"), lc("POP_EXPORT_FAILED") + jar, "error_pop.bmp");
}

void CorvidGUI::showNote(const QString &title, const QString &text, const char *iconName)
{
    auto *popup = new ZMessageDlg(title, text, ZMessageDlg::JustOk, 0, this);
    popup->setTitleIcon(iconReader.getIcon(QString::fromLatin1(iconName), true));
    runPopup(popup);
}

void CorvidGUI::uninst()
{
    const std::optional<appobj> record = getCurObj();
    if (!record)
        return;
    const QString question = lc("POP_DEL_TEXT") + shownName(*record) + " ?";
    if (runPopup(new ZMessageDlg(lc("POP_DEL_TITLE"), question, ZMessageDlg::YesNo)) != 1)
        return;
    const int where = tabs->currentPageIndex() == 1 ? SuiteRemoval::Card : SuiteRemoval::Phone;
    if (SuiteRemoval::uninstall(record->id, record->dir, where, imsi).ok()) {
        forget(*record, where);
        return;
    }
    // The row stays, showing what is left of the suite.
    ZListBox *listBox = listBoxOf(where);
    if (const int row = rowOf(*record, listBox); row != -1)
        listBox->item(row)->setPixmap(0, pictureOf(*record));
    showNote(lc("POP_DEL_TITLE"), lc("POP_UNINST_FAILED") + shownName(*record), "error_pop.bmp");
}

void CorvidGUI::props()
{
    const std::optional<appobj> record = getCurObj();
    if (!record)
        return;
    const QString text = lc("PROP_NAME") + shownName(*record) + '\n' + lc("PROP_AUTHOR") +
                         visibleName(QString::fromUtf8(record->author)) + '\n' +
                         lc("PROP_VERSION") + visibleName(QString::fromUtf8(record->version)) +
                         '\n';
    showNote(lc("POP_PROPS"), text, "info_pop.bmp");
}

void CorvidGUI::welcome()
{
    runPopup(new ZMessageDlg(QStringLiteral("Welcome!"),
                             QStringLiteral("Corvid, the Java application manager\n"
                                            "by the handset suite's developers.\n"
                                            "Support: forum.corvid.example.org\n"
                                            "Exported JAR files are kept in\n%1")
                                 .arg(HandsetFiles::javaExportFolder()),
                             ZMessageDlg::JustOk, 0, this));
}

void CorvidGUI::about()
{
    runPopup(new ZMessageDlg(lc("FT_ABOUT"),
                             QStringLiteral("Corvid::alpha, the Java application manager\n"
                                            "by the handset suite's developers.\n"
                                            "corvid.example.org\n"
                                            "handset-suite.example.net\n"
                                            "Free to share, unchanged and free of charge."),
                             ZMessageDlg::JustOk));
}

void CorvidGUI::quit()
{
    QApplication::quit();
}

void CorvidGUI::objectSelected(int)
{
    if (const std::optional<appobj> record = getCurObj())
        runToEnd(handsetPath(HandsetFiles::javaVm()),
                 {QString::fromLatin1(launchArgument), QString::fromLatin1(record->id)},
                 vmFolder.isEmpty() ? QString() : handsetPath(vmFolder));
}
