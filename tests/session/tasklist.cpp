// Prints the task manager's process list as its scan fills it, with the programs without a
// window too, one row a line ("row: TEXT"): what the task manager shows in the handset that this
// runs in.

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "model/processscan.h"
#include "platform/visiblename.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ZLanguage language;
    ZSettings settings(language, QCoreApplication::applicationFilePath());
    settings.showAppNoWindow = true;
    for (const Task &task : scanProcesses(settings, language).tasks)
        std::printf("row: %s\n", qPrintable(visibleName(task.name)));
    return 0;
}
