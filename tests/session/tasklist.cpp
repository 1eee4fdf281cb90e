// Prints the task manager's process list as its scan fills it, with the programs without a
// window too, one row a line ("row: TEXT"): what the task manager shows in the handset that this
// runs in.

#include "processscan.h"
#include "taskitem.h"
#include "widgets/zlistbox.h"
#include "zlanguage.h"
#include "zsettings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ZLanguage language;
    ZSettings settings(language, QCoreApplication::applicationFilePath());
    settings.showAppNoWindow = true;
    ZListBox list;
    scanProcesses(list, settings, language);
    for (int i = 0; i < list.count(); ++i) {
        const auto *row = dynamic_cast<const TaskItem *>(list.item(i));
        std::printf("row: %s\n", qPrintable(row->getSubItemText(1)));
    }
    return 0;
}
