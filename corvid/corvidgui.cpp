#include "corvidgui.h"

#include "application/zapplication.h"
#include "catalogue.h"
#include "dialogs/zmessagedlg.h"
#include "handsetfiles.h"
#include "handsetroot.h"
#include "javastorage.h"
#include "look/picturefile.h"
#include "look/zglobal.h"
#include "registryrecords.h"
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
const char pictureOfSuite[] = "/Files/MIDlet-1.png";
const char rowLayout[] = "%I48%M";

// Makes a handset folder the working directory when it can be opened; false otherwise.
bool enterFolder(const QString &folder)
{
    return QDir::setCurrent(handsetPath(folder));
}

// Runs a pop-up to its end and deletes it.
int runPopup(ZPopup *popup)
{
    const int answer = popup->exec();
    delete popup;
    return answer;
}
} // namespace

CorvidGUI::CorvidGUI(QWidget *parent, const QString &programPath)
    : ZKbMainWidget(3, parent, "Corvid"),
      texts(programPath.isEmpty() ? QCoreApplication::arguments().value(0) : programPath)
{
    setAppTitle(QString::fromUtf8("Corvid::alpha"));
    QDir().mkpath(handsetPath(HandsetFiles::javaExportFolder()));
    form = new ZFormContainer(this, 0, 6);
    setContentWidget(form);
    softKey = new ZSoftKey(tr("CST_2A").toLatin1().constData(), form, this);
    optMenu = new ZOptionsMenu(ZGlobal::getContentR(false), this, 0, 55);
    cardPresent = QFileInfo(handsetPath(HandsetFiles::cardJavaFolder())).isDir();
    fillOptionsMenu();
    setUpSoftKeys();
    addPages();
    initBoxes();
    connect(phoneList, SIGNAL(selected(int)), this, SLOT(objectSelected(int)));
    connect(cardList, SIGNAL(selected(int)), this, SLOT(objectSelected(int)));
    // Once the window shows its lists.
    QTimer::singleShot(0, this, &CorvidGUI::askAboutLostSuites);
}

CorvidGUI::~CorvidGUI()
{
    freeobj(phone_appobjects);
    freeobj(sd_appobjects);
}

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
    tabs->addTab(phoneList, iconReader.getIcon(QStringLiteral("ctact_mobile_tab.bmp"), true),
                 tr("phone"));
    tabs->addTab(cardList, iconReader.getIcon(QStringLiteral("fm_memory_card_tab.bmp"), true),
                 tr("sd"));
}

void CorvidGUI::initBoxes()
{
    welcome();
    if (enterFolder(HandsetFiles::cardJavaFolder())) {
        setField(imsi, Registries::readCardId());
        for (appobj *record = Catalogue::readCardSuites(QByteArray(imsi)); record;) {
            appobj *next = record->next;
            append_sd_obj(record);
            record = next;
        }
    }
    if (enterFolder(HandsetFiles::phoneJavaFolder())) {
        for (appobj *record = Catalogue::readPhoneSuites(); record;) {
            appobj *next = record->next;
            append_phone_obj(record);
            record = next;
        }
    }
    refreshView();
}

void CorvidGUI::refreshView()
{
    cardList->clear();
    phoneList->clear();
    const std::pair<appobj *, ZListBox *> lists[] = {{sd_appobjects, cardList},
                                                     {phone_appobjects, phoneList}};
    for (const auto &[head, listBox] : lists) {
        for (appobj *record = head; record;) {
            appobj *next = record->next;
            append_obj_to_ui(record, listBox);
            record = next;
        }
    }
}

void CorvidGUI::append_obj_to_ui(appobj *record, ZListBox *listBox)
{
    auto *row = new ZSettingItem(listBox, QString());
    const QString pictureFile = handsetPath(QString::fromUtf8(record->dir) + pictureOfSuite);
    const QFileInfo pictureInfo(pictureFile);
    if (!pictureInfo.exists()) {
        if (isInvalid == 0)
            lostSuites << QString::fromUtf8(record->name);
        if (isInvalid == 1) {
            delete row;
            removeInvalid(record, listBox);
            return;
        }
    }
    // A picture that is there but does not decode (or is no regular file) leaves the suite as
    // it is, shown with the help icon.
    QImage picture = imageFile(pictureFile);
    if (picture.isNull())
        picture = iconReader.getIcon(QStringLiteral("help_std.bmp"), true).toImage();
    row->setPixmap(
        0, QPixmap::fromImage(picture.scaled(pictureSize, pictureSize, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation)));
    row->appendSubItem(1, QString::fromUtf8(record->name), false);
    listBox->insertItem(row);
}

void CorvidGUI::removeInvalid(appobj *record, ZListBox *listBox)
{
    uninstall(record, listBox == cardList ? SuiteRemoval::Card : SuiteRemoval::Phone);
    AppList::remove(listOf(listBox), record);
    freeobj(record);
}

void CorvidGUI::askAboutLostSuites()
{
    if (isInvalid != 0 || lostSuites.isEmpty())
        return;
    constexpr int named = 3;
    QString names = lostSuites.mid(0, named).join(QStringLiteral(", "));
    if (lostSuites.size() > named)
        names += QStringLiteral(", … (%1)").arg(lostSuites.size());
    lostSuites.clear();
    // Over this window, which takes the keys again afterwards.
    const int answer = runPopup(new ZMessageDlg(lc("POP_INVALIDENTRY_TITLE"),
                                                lc("POP_INVALIDENTRY_TEXT") + '\n' + names,
                                                ZMessageDlg::YesNo, 0, this));
    isInvalid = answer ? 1 : 2;
    if (isInvalid == 1)
        refreshView();
}

appobj *&CorvidGUI::listOf(ZListBox *listBox)
{
    return listBox == cardList ? sd_appobjects : phone_appobjects;
}

void CorvidGUI::append_sd_obj(appobj *record)
{
    AppList::append(sd_appobjects, record);
}

void CorvidGUI::append_phone_obj(appobj *record)
{
    AppList::append(phone_appobjects, record);
}

void CorvidGUI::delete_sd_obj(int position)
{
    AppList::unlink(sd_appobjects, position);
}

void CorvidGUI::delete_phone_obj(int position)
{
    AppList::unlink(phone_appobjects, position);
}

appobj *CorvidGUI::getCurObj()
{
    ZListBox *listBox = tabs->currentPageIndex() == 1 ? cardList : phoneList;
    if (appobj *record = AppList::at(listOf(listBox), listBox->currentItem()))
        return record;
    auto *notice = new ZNoticeDlg(1, 2000, lc("POP_ERROR"), lc("POP_NO_OBJECT"));
    notice->setTitleIcon(iconReader.getIcon(QStringLiteral("error_pop.bmp"), true));
    runPopup(notice);
    return nullptr;
}

void CorvidGUI::uninstall(appobj *record, int where)
{
    SuiteRemoval::uninstall(QByteArray(record->id), QByteArray(record->dir), where,
                            QByteArray(imsi));
}

void CorvidGUI::getJar()
{
    appobj *record = getCurObj();
    if (!record)
        return;
    const QString jar = QFileInfo(QString::fromUtf8(record->jarPath)).fileName();
    if (SuiteRemoval::exportJar(QByteArray(record->jarPath)))
        showNote(lc("POP_EXPORT_TITLE"),
                 lc("POP_EXPORT_DONE") + HandsetFiles::javaExportFolder() + jar, "info_pop.bmp");
    else
        showNote(lc("POP_EXPORT_TITLE"), lc("POP_EXPORT_FAILED") + jar, "error_pop.bmp");
}

void CorvidGUI::showNote(const QString &title, const QString &text, const char *iconName)
{
    auto *popup = new ZMessageDlg(title, text, ZMessageDlg::JustOk);
    popup->setTitleIcon(iconReader.getIcon(QString::fromLatin1(iconName), true));
    runPopup(popup);
}

void CorvidGUI::uninst()
{
    appobj *record = getCurObj();
    if (!record)
        return;
    const QString question = lc("POP_DEL_TEXT") + QString::fromUtf8(record->name) + " ?";
    if (runPopup(new ZMessageDlg(lc("POP_DEL_TITLE"), question, ZMessageDlg::YesNo)) != 1)
        return;
    const int page = tabs->currentPageIndex();
    const int phoneRow = phoneList->currentItem();
    const int cardRow = cardList->currentItem();
    uninstall(record, page == 1 ? SuiteRemoval::Card : SuiteRemoval::Phone);
    if (page == 1 && cardRow != -1) {
        cardList->removeItem(cardRow);
        freeobj(AppList::unlink(sd_appobjects, cardRow));
    } else if (page == 0 && phoneRow != -1) {
        phoneList->removeItem(phoneRow);
        freeobj(AppList::unlink(phone_appobjects, phoneRow));
    }
}

void CorvidGUI::props()
{
    appobj *record = getCurObj();
    if (!record)
        return;
    const QString text = lc("PROP_NAME") + QString::fromUtf8(record->name) + '\n' +
                         lc("PROP_AUTHOR") + QString::fromUtf8(record->author) + '\n' +
                         lc("PROP_VERSION") + QString::fromUtf8(record->version) + '\n';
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
                             ZMessageDlg::JustOk));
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
    if (appobj *record = getCurObj())
        runToEnd(handsetPath(HandsetFiles::javaVm()),
                 {QString::fromLatin1(launchArgument), QString::fromLatin1(record->id)});
}
