#include "application/zapplication.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"
#include "keydriver.h"
#include "model/catalogue.h"
#include "platform/registries.h"
#include "ui/kestrel.h"
#include "ui/taskitem.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <variant>

#include <sys/stat.h>

using KeyDriver::pressAll;

namespace
{
const QString programPath = QStringLiteral(HANDSET_BINARY_DIR "/apps/kestrel/kestrel");
const QString setupFolder = QStringLiteral("/ezxlocal/download/appwrite/setup");
const QByteArray stored = "[General]\nLng=English.lng\n[App]\nname0=First\nrun0=f\n"
                          "name5=Middle\nrun5=m\nicon5=i\n";

// Every entry of a folder without opening what is no regular file: links as "-> target",
// FIFOs as "fifo", files by their bytes.
QMap<QString, QByteArray> entriesOf(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        struct stat st {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            entries.insert(name, "<gone>");
        else if (S_ISLNK(st.st_mode))
            entries.insert(name, "-> " + QFile::encodeName(QFile::symLinkTarget(path)));
        else if (S_ISFIFO(st.st_mode))
            entries.insert(name, "fifo");
        else {
            QFile f(path);
            entries.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>");
        }
    }
    return entries;
}

// The windows shown and hidden while it lives, in order, and the texts of the notes shown.
class WindowEvents : public QObject
{
public:
    WindowEvents() { qApp->installEventFilter(this); }
    ~WindowEvents() override { qApp->removeEventFilter(this); }
    QStringList events;
    QStringList notes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() ||
            (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        events << (event->type() == QEvent::Show ? "show " : "hide ") + name;
        if (event->type() == QEvent::Show && name == QLatin1String("ZMessageDlg")) {
            for (const ZLabel *label : widget->findChildren<ZLabel *>()) {
                if (!label->text().isEmpty())
                    notes << label->text();
            }
        }
        return false;
    }
};

enum Action { Settings, Add, Rename, Delete };
enum Failure { FullCard, ReadOnlyCard, DanglingLink, LinkOutside, Fifo };

// A user's keys for each action, up to the OK that saves; then OK on the note. After a failed
// settings save or add, the dialog is still open: Cancel leaves it.
QStringList keysOf(Action action)
{
    switch (action) {
    case Settings: // the time-in-caption box, the third row
        return {"SoftLeft", "Down", "Down",   "Down",     "Down",     "Down",     "Return",
                "Down",     "Down", "Return", "SoftLeft", "SoftLeft", "SoftRight"};
    case Add:
        return {"Right", "SoftLeft", "Return", "SoftLeft", "SoftLeft", "SoftRight"};
    case Rename: // Middle becomes Middle7
        return {"Right", "Down",   "Down", "SoftLeft", "Down",
                "Down",  "Return", "7",    "SoftLeft", "SoftLeft"};
    case Delete: // Middle
        return {"Right", "Down", "Down", "SoftLeft", "Down", "Return", "SoftLeft"};
    }
    return {};
}

// What the dialog of the action is called, when it has one.
QString dialogOf(Action action)
{
    return action == Settings ? "ZAppSetting" : action == Add ? "ZAddAppDlg" : QString();
}
} // namespace

// A save the task manager cannot make, on a card that is full or read-only or at a name that
// is no file of the handset: the user is told, nothing outside changes, nothing appears, and
// the screen shows what the file holds.
class TestSaves : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureTree> tree;
    QTemporaryDir outside;
    ZLanguage language;
    std::unique_ptr<ZSettings> settings;
    Catalogue catalogue;
    std::unique_ptr<Kestrel> window;

    QStringList favouriteRows() const
    {
        QStringList rows;
        for (ZListBox *box : window->findChildren<ZListBox *>()) {
            if (box->layout() != QLatin1String("%I%M"))
                continue;
            for (int i = 2; i < box->count(); ++i) {
                const auto *row = static_cast<TaskItem *>(box->item(i));
                rows << QString("%1:%2").arg(row->getSubItemText(1)).arg(row->appIndex);
            }
        }
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        tree = std::make_unique<FixtureTree>();
        QVERIFY(QFile::link("/proc", tree->file("/proc")));
        tree->write(Registries::systemRegistry(),
                    "[s1]\nAppID = {6f1d2c3e-0a4b-4c5d-8e9f-112233445566}\nName = Clock\n");
        tree->makeFolder(setupFolder);
    }
    void cleanup()
    {
        window.reset();
        settings.reset();
        tree.reset();
    }

    void aFailedSaveIsSaidAndTheScreenShowsTheFile_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("failure");
        const QList<QPair<const char *, Failure>> failures = {{"full card", FullCard},
                                                              {"read-only card", ReadOnlyCard},
                                                              {"dangling link", DanglingLink},
                                                              {"link outside", LinkOutside},
                                                              {"FIFO", Fifo}};
        const QList<QPair<const char *, Action>> actions = {
            {"settings", Settings}, {"add", Add}, {"rename", Rename}, {"delete", Delete}};
        for (const auto &[failureName, failure] : failures) {
            for (const auto &[actionName, action] : actions) {
                // Without a readable file there are no favourites to rename or delete.
                const bool unreadable = failure == DanglingLink || failure == Fifo;
                if (unreadable && (action == Rename || action == Delete))
                    continue;
                QTest::addRow("%s: %s", actionName, failureName) << int(action) << int(failure);
            }
        }
    }
    void aFailedSaveIsSaidAndTheScreenShowsTheFile()
    {
        QFETCH(int, action);
        QFETCH(int, failure);
        const QString config = tree->file(ZSettings::configFile);
        const QString elsewhere = outside.filePath("kx_kestrel.cfg");
        switch (Failure(failure)) {
        case FullCard:
        case ReadOnlyCard:
            tree->write(ZSettings::configFile, stored);
            break;
        case DanglingLink:
            QVERIFY(QFile::link(elsewhere, config));
            break;
        case LinkOutside: { // written outside the handset tree
            QFile f(elsewhere);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(stored) == stored.size());
        }
            QVERIFY(QFile::link(elsewhere, config));
            break;
        case Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
            break;
        }
        std::optional<FullDisk> full;
        std::optional<ReadOnlyFolder> readOnly;
        if (failure == FullCard) {
            full.emplace(tree->file(setupFolder));
            SKIP_UNLESS_FULL(*full);
        } else if (failure == ReadOnlyCard) {
            readOnly.emplace(tree->file(setupFolder));
            if (!readOnly->isReadOnly())
                QSKIP(qPrintable(readOnly->whyNot()));
        }
        const auto setupBefore = entriesOf(tree->file(setupFolder));
        const auto outsideBefore = entriesOf(outside.path());

        settings = std::make_unique<ZSettings>(language, programPath);
        window = std::make_unique<Kestrel>(*settings, language, catalogue);
        QVERIFY(QTest::qWaitForWindowActive(window.get(), patienceMs()));
        const QString title = window->windowTitle();
        WindowEvents shown;
        QVERIFY(pressAll(keysOf(Action(action))));

        QCOMPARE(shown.notes, QStringList{language.saveFailed});
        const QString dialog = dialogOf(Action(action));
        if (!dialog.isEmpty()) // the note over the dialog, which stays until Cancel
            QCOMPARE(shown.events.mid(shown.events.indexOf("show " + dialog)),
                     (QStringList{"show " + dialog, "show ZMessageDlg", "hide ZMessageDlg",
                                  "hide " + dialog}));
        QCOMPARE(entriesOf(tree->file(setupFolder)), setupBefore);
        QCOMPARE(entriesOf(outside.path()), outsideBefore);
        // What the file holds: the favourites as they were, the settings as loaded.
        const bool readable = failure != DanglingLink && failure != Fifo;
        const QStringList rows =
            action == Settings || !readable ? QStringList() : QStringList{"First:0", "Middle:5"};
        QCOMPARE(favouriteRows(), rows);
        QVERIFY(!settings->timeInCaption);
        QCOMPARE(window->windowTitle(), title);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestSaves)
#include "test_saves.moc"
