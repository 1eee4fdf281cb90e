#pragma once

#include "appobj.h"
#include "corvidtexts.h"
#include "look/res_icon_reader.h"
#include "widgets/zkbmainwidget.h"

#include <QStringList>

class ZFormContainer;
class ZListBox;
class ZNavTabWidget;
class ZOptionsMenu;
class ZSoftKey;

// The Java manager's window: the suites in phone memory (page 0) and on the memory card
// (page 1), each a row with its picture and name; the options menu exports, uninstalls and
// shows a suite; selecting a row runs it in the Java VM.
class CorvidGUI : public ZKbMainWidget
{
    Q_OBJECT
public:
    // programPath: the program's path as started, beside which its language files lie; empty
    // for the first command-line word.
    explicit CorvidGUI(QWidget *parent = nullptr, const QString &programPath = QString());
    ~CorvidGUI() override;

    // The argument that asks the Java VM to run a MIDlet.
    static constexpr char launchArgument[] = "-launch";
    // Pictures of the rows are scaled to this size.
    static constexpr int pictureSize = 20;

    QString lc(const char *key);

    // The catalogue: record i of a list is row i of its list box.
    void initBoxes();
    void append_obj_to_ui(appobj *record, ZListBox *listBox);
    void refreshView();
    void append_sd_obj(appobj *record);
    void append_phone_obj(appobj *record);
    void delete_sd_obj(int position);
    void delete_phone_obj(int position);
    // The suite under the cursor of the visible page; null, after a notice, when none is.
    appobj *getCurObj();
    // Deletes the suite's folder where it is the suite's own, and clears it from the index and
    // registry of where: the storage area of the list it is shown in, whatever its folder says.
    void uninstall(appobj *record, int where);

    bool cardPresent = false;
    ZFormContainer *form;
    ZSoftKey *softKey;
    ZOptionsMenu *optMenu;
    ZNavTabWidget *tabs;
    ZListBox *phoneList;
    ZListBox *cardList;
    RES_ICON_Reader iconReader;

    appobj *phone_appobjects = nullptr;
    appobj *sd_appobjects = nullptr;
    char imsi[16] = {};
    // The invalid-entry answer of this run: 0 not asked, 1 remove such suites, 2 keep them.
    int isInvalid = 0;

public Q_SLOTS:
    void getJar();
    void uninst();
    void props();
    void about();
    void quit();
    void objectSelected(int);

private:
    void welcome();
    void fillOptionsMenu();
    void setUpSoftKeys();
    void addPages();
    appobj *&listOf(ZListBox *listBox);
    // Removes a suite whose files have gone: its folder (where it is its own), its index line,
    // its registry record and its record of the list.
    void removeInvalid(appobj *record, ZListBox *listBox);
    // Asks, over the list, whether to remove the suites whose files have gone.
    void askAboutLostSuites();
    void showNote(const QString &title, const QString &text, const char *iconName);

    CorvidTexts texts;
    // Suites listed without their files before the question was answered.
    QStringList lostSuites;
};
