#include "ui/taskrows.h"

#include "core/zsettings.h"
#include "platform/visiblename.h"
#include "ui/listicon.h"
#include "ui/taskitem.h"
#include "widgets/zlistbox.h"

#include <QApplication>
#include <QHash>
#include <QPixmap>

QFont listFont(const ZSettings &settings)
{
    QFont font = QApplication::font();
    font.setPointSize(settings.listFontSize);
    return font;
}

void showTasks(ZListBox &list, const Tasks &tasks, const QString &appDir)
{
    list.clear();
    QHash<QString, QPixmap> loaded; // by source and value
    auto iconOf = [&](const TaskIcon &icon) {
        const QString key = QString::number(icon.source) + QLatin1Char(':') + icon.value;
        auto it = loaded.find(key);
        if (it == loaded.end())
            it = loaded.insert(key, taskIcon(icon, appDir));
        return *it;
    };
    for (const Task &task : tasks) {
        auto *row = new TaskItem(&list);
        row->kind = task.kind;
        row->pid = task.pid;
        row->setPixmap(0, iconOf(task.icon));
        row->appendSubItem(1, visibleName(task.name));
        list.insertItem(row, -1, true);
    }
    if (list.count() > 0)
        list.setCurrentItem(0);
    list.updateList(0);
}
