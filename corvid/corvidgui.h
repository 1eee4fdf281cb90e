#pragma once

#include "appobj.h"
#include "corvidtexts.h"
#include "look/res_icon_reader.h"
#include "widgets/zkbmainwidget.h"

#include <QList>
#include <QStringList>

#include <optional>

class ZFormContainer;
class ZListBox;
class ZNavTabWidget;
class ZOptionsMenu;
class ZSoftKey;

// The Java manager's window: the suites in phone memory (page 0) and on the memory card
// (page 1), each a row with its picture and name; the options menu exports, uninstalls and
// shows a suite; selecting a row runs it in the Java VM. The welcome pop-up, and the questions
// about what was found, come once the window shows.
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

public Q_SLOTS:
    void getJar();
    void uninst();
    void props();
    void about();
    void quit();
    void objectSelected(int);

private:
    // The answer to the invalid-entry question, for the whole run.
    enum class InvalidEntries { NotAsked, Remove, Keep };

    QString lc(const char *key);
    void fillOptionsMenu();
    void setUpSoftKeys();
    void addPages();

    // The catalogue: each row keeps its suite's serial.
    void initBoxes();
    void append_obj_to_ui(const appobj &record, ZListBox *listBox);
    // The suite's picture as its row shows it, or the help icon.
    QPixmap pictureOf(const appobj &record);
    void refreshView();
    void append_sd_obj(appobj record);
    void append_phone_obj(appobj record);
    QList<appobj> &listOf(ZListBox *listBox);
    ZListBox *listBoxOf(int where);
    // The suite under the cursor of the visible page; none, after a notice, when none is.
    std::optional<appobj> getCurObj();
    // The row that shows this suite, -1 when none does.
    int rowOf(const appobj &record, ZListBox *listBox) const;
    // Takes a suite that is gone off its list and its row.
    void forget(const appobj &record, int where);

    // Uninstalls a suite shown on the page of where, and says so when it could not.
    bool uninstall(const appobj &record, int where);
    // Removes a suite whose files have gone: its folder (where it is its own), its index line,
    // its registry record and its record of the list.
    bool removeInvalid(const appobj &record, ZListBox *listBox);

    // What comes once the window shows: the welcome, what the card could not give, the
    // question about lost suites.
    void greet();
    void welcome();
    void askAboutLostSuites();
    void showNote(const QString &title, const QString &text, const char *iconName);

    bool cardPresent = false;
    ZFormContainer *form;
    ZSoftKey *softKey;
    ZOptionsMenu *optMenu;
    ZNavTabWidget *tabs;
    ZListBox *phoneList;
    ZListBox *cardList;
    RES_ICON_Reader iconReader;

    QList<appobj> phone_appobjects;
    QList<appobj> sd_appobjects;
    unsigned int lastSerial = 0;
    QByteArray imsi; // the card id
    InvalidEntries isInvalid = InvalidEntries::NotAsked;
    // The card's Java files lead off the card: nothing was read from them.
    bool cardLeadsElsewhere = false;
    // Where the Java VM runs: the last Java folder that exists (a handset path).
    QString vmFolder;

    CorvidTexts texts;
    // Suites listed without their files before the question was answered.
    QStringList lostSuites;
    // Lost suites whose removal failed.
    QStringList notRemoved;
};
