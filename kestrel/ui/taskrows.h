#pragma once

#include "model/task.h"

#include <QFont>

class ZListBox;
class ZSettings;

// The font of the process and favourites lists: the application's at the settings' list size.
QFont listFont(const ZSettings &settings);

// Fills the list with one row per task, in their order, each with its visible name and its
// icon (each picture loaded once), and puts the cursor on the top row.
void showTasks(ZListBox &list, const Tasks &tasks, const QString &appDir);
