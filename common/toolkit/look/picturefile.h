#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// A picture file (a registry's icon, a program's own image) decoded from its bytes as
// RegularFile reads them: a FIFO, a folder or a huge file in its place gives a null picture at
// once, never a wait.
QImage imageFile(const QString &hostPath);
QPixmap pictureFile(const QString &hostPath);
