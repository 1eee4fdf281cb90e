/*
 * Turns paints into numbered PNG files. A painted signal from ScreenWindows schedules one
 * saveScreen() for the next turn of the event loop, which composes the screen with frame(),
 * compares it with the last picture kept for the same kind of top window, and writes it only if it
 * differs. The flags savePending and grabbing keep paints from piling up saves or setting off new
 * ones.
 */
#include "screenshots/screenrecorder.h"

#include "look/zglobal.h"
#include "platform/filereplace.h"
#include "screenshots/screenwindows.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>
#include <QWidget>

ScreenRecorder *ScreenRecorder::installFromEnvironment(QApplication *app)
{
    const QString dir = qEnvironmentVariable("HANDSET_SHOTS");
    if (!app || dir.isEmpty())
        return nullptr;
    return new ScreenRecorder(app, dir, qEnvironmentVariable("HANDSET_SHOT_LABEL"));
}

ScreenRecorder::ScreenRecorder(QApplication *app, const QString &dir, const QString &label)
    : QObject(app), screen(new ScreenWindows(app, this)), dir(dir)
{
    // Program "files" with label "de" gives the prefix "files-de".
    prefix = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!label.isEmpty())
        prefix += QLatin1Char('-') + label;
    QDir().mkpath(dir);
    connect(screen, &ScreenWindows::painted, this, &ScreenRecorder::scheduleSave);
}

void ScreenRecorder::scheduleSave()
{
    // Grabbing a window paints it again: that is no new frame.
    if (savePending || grabbing)
        return;
    // Several widgets painting in one turn give one picture, taken after they have all painted.
    savePending = true;
    QTimer::singleShot(0, this, &ScreenRecorder::saveScreen);
}

QImage ScreenRecorder::frame()
{
    // Every window on the handset screen, each at its place on it, the latest shown on top.
    const QRect area = ZGlobal::getScreenR();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Must enclose every grab() below, since each one sends paint events that would otherwise
    // schedule another save, and so on without end.
    grabbing = true;
    QPainter p(&image);
    const QList<QWidget *> windows = screen->windows();
    for (QWidget *w : windows)
        p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    grabbing = false;
    return image;
}

void ScreenRecorder::saveScreen()
{
    // Cleared before any return, or no later paint could schedule a save.
    savePending = false;
    const QWidget *top = screen->top();
    if (!top)
        return;
    const QString kind =
        QString::fromLatin1(top->metaObject()->className()) + QLatin1Char('/') + top->objectName();
    const QImage image = frame();
    // Compared per kind, so closing a pop-up over an unchanged window does not save that window's
    // picture again.
    if (lastSaved.value(kind) == image)
        return;
    lastSaved.insert(kind, image);
    // The number is padded to two digits, 01 first, and goes up before the write, so a failed
    // write leaves a gap.
    const QString path =
        QStringLiteral("%1/%2-%3.png").arg(dir, prefix).arg(++sequence, 2, 10, QLatin1Char('0'));
    // Made fresh at the name: a link there is replaced, never written through.
    QByteArray png;
    // Encoded in memory first, so the file is only touched once the whole picture is ready.
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
        FileReplace::replace(path, png, true, FileReplace::AtLink::Replace))
        emit saved(path);
    else
        qWarning("screenshots: cannot write %s", qPrintable(path));
}
