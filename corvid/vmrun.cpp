#include "vmrun.h"

#include "application/childrun.h"

#include <QFile>

void runToEnd(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    ChildRun child(QFile::encodeName(program), bytes);
    child.setWorkingFolder(QFile::encodeName(workingFolder));
    child.runWithoutInput();
}
