#pragma once

#include <QPixmap>
#include <QString>

struct TaskIcon;

// A picture fitted to a list row: wider or taller than a list icon it is scaled to one.
QPixmap fitListIcon(const QPixmap &picture);

// The icon of a registry or favourite icon value: a theme icon when the value names one, else
// the image file (a handset path), else appDir + fallback; fitted to a list row.
QPixmap loadListIcon(const QString &value, const QString &fallback, const QString &appDir);

// The list icon of a task.
QPixmap taskIcon(const TaskIcon &icon, const QString &appDir);
