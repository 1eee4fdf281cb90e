#pragma once

// What the file manager shows, read as a user reads it, and the keys a user presses.

#include "dialogs/zpopup.h"
#include "filer/deathdlg.h"
#include "filer/gui.h"
#include "keydriver.h"
#include "platform/channels.h"
#include "platform/qcopchannel.h"
#include "platform/visiblename.h"
#include "stdoutcapture.h"
#include "widgets/zappinfoarea.h"
#include "widgets/zlistbox.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

namespace Keys
{
constexpr int SoftLeft = Qt::Key_F4;
constexpr int SoftRight = Qt::Key_F5;
constexpr int Select = Qt::Key_Return;
constexpr int Left = Qt::Key_Left;
constexpr int Right = Qt::Key_Right;
constexpr int Up = Qt::Key_Up;
constexpr int Down = Qt::Key_Down;
constexpr int Red = Qt::Key_F2;
constexpr int Backspace = Qt::Key_Backspace;

// Opens the options menu and chooses its item at index.
inline QList<int> menu(int index)
{
    QList<int> keys{SoftLeft};
    for (int i = 0; i < index; ++i)
        keys << Down;
    return keys << Select;
}

// The browse list's "Manage" sub-menu: "Rename   ", "Copy  ", " Cut  ", "Info  ".
inline QList<int> manage(int index)
{
    QList<int> keys{SoftLeft, Down, Down, Right};
    for (int i = 0; i < index; ++i)
        keys << Down;
    return keys << Select;
}

inline QList<int> down(int rows)
{
    return QList<int>(rows, Down);
}

// Up or Down, from one row to another: lists stop at their ends.
inline QList<int> move(int from, int to)
{
    return to < from ? QList<int>(from - to, Up) : down(to - from);
}

// Characters as typed into an input line.
inline QList<int> typed(const QString &text)
{
    QList<int> keys;
    for (const QChar c : text)
        keys << c.unicode();
    return keys;
}

inline QList<int> erased(int characters)
{
    return QList<int>(characters, Backspace);
}
} // namespace Keys

// Whether a waiting pop-up still runs a command.
inline bool commandRunning()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return qobject_cast<const deathDlg *>(window) && window->isVisible();
    });
}

// Presses the keys, then waits for the commands they started to end, as a user waits for the
// waiting pop-up to go.
inline bool press(const QList<int> &keys)
{
    return KeyDriver::pressAll(keys) && QTest::qWaitFor([] { return !commandRunning(); }, 20000);
}

// The window as shown.
struct FilerScreen {
    GUI *window;

    ZListBox *list() const { return window->findChild<ZListBox *>(); }
    // The names the rows show, top to bottom.
    QStringList rows() const
    {
        QStringList names;
        ZListBox *box = list();
        for (int i = 0; i < box->count(); ++i) {
            const ZListBoxItem *row = box->item(i);
            names << row->getSubItemText(row->layoutString().startsWith("%C") ? 2 : 1);
        }
        return names;
    }
    int currentRow() const { return list()->currentItem(); }
    // Moves the cursor to the row showing name, by Down presses from the current row.
    bool goTo(const QString &name) const
    {
        const int target = rows().indexOf(visibleName(name));
        if (target < 0)
            return false;
        return press(Keys::move(currentRow(), target)) && currentRow() == target;
    }
    QString path() const { return window->findChild<ZAppInfoArea *>()->text(1); }
    QString counts() const { return window->findChild<ZAppInfoArea *>()->text(2); }
    ZSoftKey *softKey() const { return window->findChild<ZSoftKey *>(); }
    // The labels of the options menu, in order.
    QStringList menu() const
    {
        QStringList labels;
        const ZOptionsMenu *m = softKey()->optMenu(ZSoftKey::Left);
        for (int id = 0; m && id < m->count(); ++id)
            labels << m->text(id);
        return labels;
    }
};

// Every pop-up shown while it lives: title and text, in order.
class PopupLog : public QObject
{
public:
    struct Shown {
        QString title;
        QString text;
    };
    PopupLog() { qApp->installEventFilter(this); }
    ~PopupLog() override { qApp->removeEventFilter(this); }
    QList<Shown> shown;

    QStringList titles() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t << s.title;
        return t;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t << s.text;
        return t;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *popup = qobject_cast<ZPopup *>(watched))
                shown.append({popup->title(), popup->instructText()});
        }
        return false;
    }
};

// What the "Debug: system(...)" lines of a program's standard output show, without their frame
// (a path may hold a line break, so the frame is looked for, not the lines).
inline QList<QByteArray> systemCommands(const QByteArray &output)
{
    static const QByteArray start = "Debug: system(";
    QList<QByteArray> commands;
    for (qsizetype at = output.indexOf(start); at >= 0;) {
        const qsizetype next = output.indexOf(start, at + 1);
        const QByteArray line =
            output.mid(at + start.size(), next < 0 ? -1 : next - at - start.size());
        commands << line.left(line.lastIndexOf(")\n"));
        at = next;
    }
    return commands;
}

// The documents the launcher is asked to open, heard on "/AM/Launcher".
class LauncherWatch
{
public:
    LauncherWatch() : channel(Channel::launcher), spy(&channel, &QCopChannel::received) {}
    // The paths asked for, once at least count have come (or a while has passed).
    QStringList documents(int count)
    {
        static_cast<void>(QTest::qWaitFor([&] { return paths().size() >= count; }, 5000));
        return paths();
    }
    // The paths asked for up to now, after every request sent before has arrived.
    QStringList documentsNow()
    {
        const qsizetype before = syncSpy.size();
        Channel::sendSync(QStringLiteral("mark"));
        static_cast<void>(QTest::qWaitFor([&] { return syncSpy.size() > before; }, 5000));
        return paths();
    }

private:
    QStringList paths() const
    {
        QStringList out;
        for (const QList<QVariant> &args : spy) {
            if (args.at(0).toByteArray() == Message::openDocument) {
                if (const auto doc = Message::readDocument(args.at(1).toByteArray()))
                    out << doc->path;
            }
        }
        return out;
    }

    QCopChannel channel;
    QSignalSpy spy;
    QCopChannel syncChannel{Channel::services};
    QSignalSpy syncSpy{&syncChannel, &QCopChannel::received};
};

// A file manager window on the screen with the keys.
inline GUI *openWindow()
{
    auto *window = new GUI;
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, patienceMs()))
        qWarning("the file manager window did not become active");
    return window;
}
