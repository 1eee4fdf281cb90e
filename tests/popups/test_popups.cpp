#include "application/zapplication.h"
#include "dialogs/mybasedlg.h"
#include "dialogs/zmessagedlg.h"
#include "dialogs/znumpickerdlg.h"
#include "dialogs/zpopup.h"
#include "dialogs/zsinglecapturedlg.h"
#include "handsettest.h"
#include "keydriver.h"
#include "widgets/zlabel.h"
#include "widgets/znummodule.h"
#include "widgets/zsoftkey.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using KeyDriver::execWhile;
using KeyDriver::execWithKeys;
using KeyDriver::Hide;
using KeyDriver::press;

namespace
{

using KeyDriver::SoftLeft;
using KeyDriver::SoftRight;
// An int, so that QList{Select} becomes a QList<int>, the type the "keys" columns are declared
// with; a bare Qt::Key would give a different list type.
const int Select = Qt::Key_Return;

// One pop-up of each kind, as the programs make them.
std::unique_ptr<ZPopup> makePopup(const QString &kind)
{
    if (kind == "question")
        return std::make_unique<ZMessageDlg>("  Exit", "   You are sure?   ", ZMessageDlg::YesNo);
    if (kind == "note")
        return std::make_unique<ZMessageDlg>("Info  ", "  Size:  1 KB.\n", ZMessageDlg::JustOk);
    if (kind == "notice")
        return std::make_unique<ZNoticeDlg>(1, 60000, "Error", "Nothing is selected");
    if (kind == "capture")
        return std::make_unique<ZSingleCaptureDlg>("Rename   ", "Current name: a", 0);
    if (kind == "picker")
        return std::make_unique<ZNumPickerDlg>(2);
    if (kind == "waiting") {
        auto popup = std::make_unique<ZPopup>(ZPopup::Waiting);
        popup->setInstructText(" Wait ..... ");
        return popup;
    }
    // Every kind not matched above ends here. A string that is neither "popup" nor
    // "popup-ok-only", such as "empty", gives a pop-up whose soft-key texts were not set, so a
    // misspelt kind raises no error.
    auto popup = std::make_unique<ZPopup>(ZPopup::Normal);
    if (kind == "popup")
        popup->setSoftkeyText("OK", "Cancel");
    else if (kind == "popup-ok-only")
        popup->setSoftkeyText("OK", QString());
    return popup;
}

// A full-screen dialog closed by either soft key: left accepts, right rejects.
class KeyedDialog : public MyBaseDlg
{
    Q_OBJECT
public:
    KeyedDialog()
    {
        setMainWidgetTitle("Dialog");
        auto *keys = new ZSoftKey(nullptr, this, this);
        keys->setText(ZSoftKey::Left, "OK");
        // SLOT() keeps the slot as a string, so renaming a slot still compiles but breaks the
        // connection. accept() makes exec() return 1 and reject() 0, which become "dialog 1" and
        // "dialog 0" in the log of OpeningWindow.
        keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
        keys->setText(ZSoftKey::Right, "Cancel");
        keys->setClickedSlot(ZSoftKey::Right, SLOT(reject()));
        setSoftKey(keys);
    }
};

// The program's window: its left soft key runs the windows named in opens one right after the
// other ("popup" or "dialog"), its right soft key is logged.
class OpeningWindow : public ZKbMainWidget
{
    Q_OBJECT
public:
    // Must be set before the left soft key is pressed. Any string other than "dialog" opens a
    // message pop-up.
    QStringList opens;
    // Entries stand in the order in which the windows closed, as each is written after its exec()
    // returned. A "count" shows that a key reached this window itself.
    QStringList log;

    OpeningWindow()
    {
        setMainWidgetTitle("Main");
        auto *keys = new ZSoftKey(nullptr, this, this);
        keys->setText(ZSoftKey::Left, "Open");
        keys->setClickedSlot(ZSoftKey::Left, SLOT(openAll()));
        keys->setText(ZSoftKey::Right, "Count");
        keys->setClickedSlot(ZSoftKey::Right, SLOT(count()));
        setSoftKey(keys);
    }
public Q_SLOTS:
    // Stays in this one call until the last window has closed. Each window is a local of its loop
    // pass, so it is destroyed before the next is built, and the next opens without control going
    // back to the program's own event loop in between.
    void openAll()
    {
        for (const QString &kind : opens) {
            if (kind == "dialog") {
                KeyedDialog dialog;
                log << QString("dialog %1").arg(dialog.exec());
            } else {
                ZMessageDlg popup("Question", "Go on?", ZMessageDlg::YesNo);
                log << QString("popup %1").arg(popup.exec());
            }
        }
    }
    void count() { log << "count"; }
};

} // namespace

class TestPopups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void execResultByKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("result");
        // These four kinds answer to both soft keys and to select, so they share three rows each;
        // the note, with its left key only, gets rows of its own.
        const QStringList kinds{"question", "capture", "picker", "popup"};
        for (const QString &kind : kinds) {
            QTest::addRow("%s, left soft key", qPrintable(kind)) << kind << QList{SoftLeft} << 1;
            QTest::addRow("%s, right soft key", qPrintable(kind)) << kind << QList{SoftRight} << 0;
            QTest::addRow("%s, select", qPrintable(kind)) << kind << QList{Select} << 1;
        }
        // A soft key without text does nothing: the right one leaves the note open.
        QTest::newRow("note, left soft key") << "note" << QList{SoftLeft} << 1;
        QTest::newRow("note, select") << "note" << QList{Select} << 1;
        // The second key proves that the first did nothing: had the right key closed the note, the
        // result would be 0 and not 1.
        QTest::newRow("note, right does nothing") << "note" << QList{SoftRight, SoftLeft} << 1;
        QTest::newRow("popup, right does nothing")
            << "popup-ok-only" << QList{SoftRight, SoftLeft} << 1;
    }
    void execResultByKey()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, keys);
        QFETCH(int, result);
        const auto popup = makePopup(kind);
        const auto run = execWithKeys(popup.get(), keys);
        QVERIFY2(run.closedInTime, "the keys left the pop-up open");
        QCOMPARE(run.result, result);
        QVERIFY(!popup->isVisible());
    }

    void keysDoNotCloseKeylessPopups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("waiting") << "waiting";
        QTest::newRow("notice") << "notice";
        // makePopup has no branch for "empty", so it returns the plain pop-up without texts.
        QTest::newRow("popup without soft-key texts") << "empty";
    }
    void keysDoNotCloseKeylessPopups()
    {
        QFETCH(QString, kind);
        const auto popup = makePopup(kind);
        bool openAfterKeys = false;
        // No key is expected to end this exec(), so the callback has to hide the pop-up itself
        // once the three keys are through.
        const auto run = execWhile(popup.get(), [&] {
            press(SoftLeft);
            press(SoftRight);
            press(Select);
            // Kept for a check after exec() has returned, because the hide() below makes the
            // pop-up invisible in either case.
            openAfterKeys = popup->isVisible();
            popup->hide();
        });
        QVERIFY(openAfterKeys);
        QCOMPARE(run.result, 0);
    }

    void hidingARunningPopupEndsExec_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"question", "note", "notice", "capture", "picker", "waiting"})
            QTest::newRow(kind) << kind;
    }
    // Hiding gives no answer, yet exec() must return, with the same 0 as a rejection; otherwise
    // the caller would stay blocked behind a window nobody can see.
    void hidingARunningPopupEndsExec()
    {
        QFETCH(QString, kind);
        const auto popup = makePopup(kind);
        const auto run = execWithKeys(popup.get(), {Hide});
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 0);
    }

    void popupShowsItsWholeText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The least number of text lines the label must have room for.
        QTest::addColumn<int>("lines");
        QTest::newRow("long path, waiting")
            << int(ZPopup::Waiting)
            << "Copying...../mmc/mmca1/Музыка/песня номер один из нового альбома.mp3" << 2;
        // Size, Create and Changes make the three lines; the newline at the end is not counted as
        // a fourth.
        QTest::newRow("lines of a note")
            << int(ZPopup::Normal)
            << "  Size:  1953 KB.\n      Create:  2009:3:7  14:5:9\n     Changes:  2009:3:7  "
               "14:5:9\n"
            << 3;
    }
    void popupShowsItsWholeText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, lines);
        ZPopup popup(type);
        popup.setTitle("Info  ");
        popup.setInstructText(text);
        // The label is measured while the pop-up is on the screen, since visibleRegion() is empty
        // for a hidden widget.
        execWhile(&popup, [&] {
            const ZLabel *label = popup.findChild<ZLabel *>();
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            // A lower bound only: with a font height of 20 pixels, two lines ask for at least 40,
            // and a taller label passes too.
            QVERIFY(label->height() >= lines * label->fontMetrics().height());
            // Fails when a parent clips the label or another widget covers one of its edges, even
            // if the label itself is tall enough.
            QCOMPARE(label->visibleRegion().boundingRect(), label->rect());
            popup.hide();
        });
    }

    void deletingARunningPopupEndsExec()
    {
        // On the heap and without an owner, because deleteLater() destroys it during the test. A
        // smart pointer or a local would delete it a second time, and nothing may use the pointer
        // after execWhile.
        auto *popup =
            new ZMessageDlg("Delete", "            Delete/mmc/mmca1/a?", ZMessageDlg::YesNo);
        // deleteLater() only queues the deletion, so the pop-up is destroyed by the event loop
        // inside its own exec() and not in the middle of this callback.
        const auto run = execWhile(popup, [popup] { popup->deleteLater(); });
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 0);
    }

    // The same object runs twice. The first run leaves 1 behind; the second is hidden unanswered
    // and must give 0, not the earlier 1.
    void execNeverReturnsAStaleResult()
    {
        const auto popup = makePopup("question");
        const auto first = execWithKeys(popup.get(), {SoftLeft});
        QVERIFY(first.closedInTime);
        QCOMPARE(first.result, 1);
        // exec() blocks, so the hide() is queued beforehand; the timer fires once the event loop
        // of the second exec() is running.
        QTimer::singleShot(0, popup.get(), [&] { popup->hide(); });
        QCOMPARE(popup->exec(), 0);
    }

    void noticeEndsByItself()
    {
        ZNoticeDlg notice(1, 2000, "POP_ERROR", "POP_NO_OBJECT");
        notice.setTime(20);
        // With an empty key list nothing from outside answers the notice, so a close in time has
        // to come from its own timer.
        const auto run = execWithKeys(&notice, {});
        QVERIFY2(run.closedInTime, "the notice did not close by itself");
        QCOMPARE(run.result, 0);
    }

    void messageWithTimeoutEndsByItself()
    {
        ZMessageDlg message("Title", "Text", ZMessageDlg::YesNo, 20);
        const auto run = execWithKeys(&message, {});
        QVERIFY(run.closedInTime);
        // Running out of time counts as "no" for a question, never as consent.
        QCOMPARE(run.result, 0);
    }

    void nestedPopupsUnwindInOrder_data()
    {
        // Both rows expect the same order: the inner exec() was called from within the outer one,
        // so the outer cannot return first, however early it is hidden.
        QTest::addColumn<bool>("hideOuterFirst");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("inner closed, then outer")
            << false << QStringList{"inner open", "inner 1", "outer 0"};
        QTest::newRow("outer hidden while inner runs")
            << true << QStringList{"inner open", "inner 1", "outer 0"};
    }
    void nestedPopupsUnwindInOrder()
    {
        QFETCH(bool, hideOuterFirst);
        QFETCH(QStringList, order);
        ZMessageDlg outer("Outer", "Go on?", ZMessageDlg::YesNo);
        // Declared after its parent so that it is destroyed first and leaves the parent's list of
        // children; the other way round, the parent would delete a local variable.
        ZMessageDlg inner("Inner", "Sure?", ZMessageDlg::YesNo, 0, &outer);
        QStringList seen;
        const auto outerRun = execWhile(&outer, [&] {
            const auto innerRun = execWhile(&inner, [&] {
                // Hiding the outer pop-up ends its exec, but only after the inner one's.
                if (hideOuterFirst)
                    outer.hide();
                seen << (inner.isVisible() ? "inner open" : "inner closed");
                press(SoftLeft);
            });
            // In both rows the left key has gone to the inner pop-up, giving 1. The outer then
            // gets 0 either from the right key below or from having been hidden earlier.
            seen << QString("inner %1").arg(innerRun.result);
            if (!hideOuterFirst)
                press(SoftRight);
        });
        QVERIFY(outerRun.closedInTime);
        seen << QString("outer %1").arg(outerRun.result);
        QCOMPARE(seen, order);
    }

    // A window opened right after another has closed lies over the program's window, not over
    // the closed one: the keys go back to the program's window when it closes too.
    void keysReturnPastAJustClosedWindow_data()
    {
        QTest::addColumn<QStringList>("opens");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("log");
        const QString L = "SoftLeft", R = "SoftRight";
        QTest::newRow("pop-up after a pop-up")
            << QStringList{"popup", "popup"} << QStringList{L, L, R, R}
            << QStringList{"popup 1", "popup 0", "count"};
        QTest::newRow("three pop-ups in a row")
            << QStringList{"popup", "popup", "popup"} << QStringList{L, L, R, L, R}
            << QStringList{"popup 1", "popup 0", "popup 1", "count"};
        QTest::newRow("dialog after a pop-up")
            << QStringList{"popup", "dialog"} << QStringList{L, L, R, R}
            << QStringList{"popup 1", "dialog 0", "count"};
        QTest::newRow("pop-up after a dialog")
            << QStringList{"dialog", "popup"} << QStringList{L, L, L, R}
            << QStringList{"dialog 1", "popup 1", "count"};
    }
    void keysReturnPastAJustClosedWindow()
    {
        QFETCH(QStringList, opens);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, log);
        OpeningWindow window;
        window.opens = opens;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, patienceMs()));
        QVERIFY2(KeyDriver::pressAll(keys), "a key went to no window");
        QCOMPARE(window.log, log);
    }

    void popupInsideARunningDialogReturnsFirst()
    {
        MyBaseDlg dialog;
        dialog.setMainWidgetTitle("Settings");
        ZNumPickerDlg picker(2, &dialog);
        QStringList seen;
        // Fires inside the dialog.exec() called further down, so the picker runs nested in the
        // dialog.
        QTimer::singleShot(0, &dialog, [&] {
            // The dialog is closed while its pop-up still asks: the pop-up answers first.
            const auto run = execWhile(&picker, [&] {
                dialog.reject();
                press(SoftLeft);
            });
            seen << QString("picker %1").arg(run.result);
        });
        // exec() finishes before its result is appended, so the picker's entry, added during the
        // call, stands first.
        seen << QString("dialog %1").arg(dialog.exec());
        QCOMPARE(seen, (QStringList{"picker 1", "dialog 0"}));
    }

    void captureReturnsTheTypedLine_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("result");
        const int Back = Qt::Key_Backspace, Clear = Qt::Key_F3;
        // Characters stand in the list by their character codes, beside the Qt key codes, and keep
        // their case.
        QTest::newRow("empty line") << "" << QList<int>{'H', 'i', ' ', '2', '0'} << "Hi 20";
        QTest::newRow("preset, added to")
            << "notes" << QList<int>{'.', 't', 'x', 't'} << "notes.txt";
        QTest::newRow("preset kept") << "Фото" << QList<int>{} << "Фото";
        QTest::newRow("backspace") << "notes" << QList<int>{Back, Back} << "not";
        QTest::newRow("the C key deletes") << "notes" << QList<int>{Clear} << "note";
        // The cursor starts behind the last letter; one step left puts it before the "s", so the
        // "e" turns "nots" into "notes".
        QTest::newRow("left moves the cursor")
            << "nots" << QList<int>{Qt::Key_Left, 'e'} << "notes";
        // Typing "n" at the start gives "notes" with the cursor behind the "n"; right steps over
        // the "o", and delete removes the "t" after it, leaving "noes".
        QTest::newRow("home, then right")
            << "otes" << QList<int>{Qt::Key_Home, 'n', Qt::Key_Right, Qt::Key_Delete} << "noes";
    }
    void captureReturnsTheTypedLine()
    {
        QFETCH(QString, preset);
        QFETCH(QList<int>, keys);
        QFETCH(QString, result);
        ZSingleCaptureDlg capture("", "DLG_REN", 0);
        capture.getLineEdit()->setText(preset);
        // The row's keys get a left soft key added, so even a row without keys accepts its line.
        QCOMPARE(execWithKeys(&capture, keys << SoftLeft).result, 1);
        QCOMPARE(capture.getResultText(), result);
    }

    void captureSelectAllIsReplacedByTyping()
    {
        ZSingleCaptureDlg capture("Create folder  ", "   directory:/mmc/mmca1", 0);
        capture.getLineEdit()->setText("New folder");
        // The first typed character replaces the whole selection and the second is added to it;
        // without the selection the result would be "New folderx1".
        capture.getLineEdit()->selectAll();
        QCOMPARE(execWithKeys(&capture, {'x', '1', SoftLeft}).result, 1);
        QCOMPARE(capture.getResultText(), QString("x1"));
    }

    void numberPickerValueByKeysAndLimits_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("value");
        const int Up = Qt::Key_Up, Down = Qt::Key_Down;
        QTest::newRow("up twice") << 6 << 25 << 14 << QList{Up, Up} << 16;
        QTest::newRow("down") << 6 << 25 << 14 << QList{Down} << 13;
        QTest::newRow("up stops at the maximum") << 6 << 25 << 25 << QList{Up} << 25;
        QTest::newRow("down stops at the minimum") << 6 << 30 << 6 << QList{Down, Down} << 6;
        QTest::newRow("start above the maximum") << 6 << 25 << 40 << QList<int>{} << 25;
        QTest::newRow("start below the minimum") << 6 << 25 << 2 << QList<int>{} << 6;
        // The "2" alone lies below the minimum of 6 but must not be raised before the "0" arrives,
        // or the number could not become 20.
        QTest::newRow("two digits typed") << 6 << 25 << 14 << QList<int>{'2', '0'} << 20;
        QTest::newRow("typed above the maximum") << 6 << 25 << 14 << QList<int>{'9', '9'} << 25;
        QTest::newRow("one digit, below the minimum") << 6 << 25 << 14 << QList<int>{'3'} << 6;
        QTest::newRow("one digit, then up") << 6 << 25 << 14 << QList<int>{'8', Up} << 9;
        // The field holds two digits: after "12" the "7" begins a new number, and 7 lies within 6
        // to 25, so it stays.
        QTest::newRow("three digits start over") << 6 << 25 << 14 << QList<int>{'1', '2', '7'} << 7;
    }
    void numberPickerValueByKeysAndLimits()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(int, value);
        ZNumPickerDlg picker(2);
        ZNumModule *module = picker.getNumModule();
        // The limits are in place before the value is set; the rows with a start of 40 or 2 expect
        // it to be brought to 25 or 6.
        module->setMaxValue(maximum);
        module->setMinValue(minimum);
        module->setValue(start);
        QCOMPARE(execWithKeys(&picker, keys << SoftLeft).result, 1);
        QCOMPARE(module->getValue(), value);
    }

    void numberModuleDeletedBeforeItsPicker()
    {
        auto *picker = new ZNumPickerDlg(2);
        // The picker must notice that its module is gone: the getter has to return null and not a
        // dangling pointer, and the picker must still run, close and be deleted without touching
        // the module.
        delete picker->getNumModule();
        QCOMPARE(picker->getNumModule(), nullptr);
        const auto run = execWithKeys(picker, {SoftRight});
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 0);
        delete picker;
    }
};

HANDSET_TEST_MAIN(ZApplication, TestPopups)

#include "test_popups.moc"
