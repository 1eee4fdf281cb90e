#pragma once

#include "model/task.h"

class ZListBox;

// Fills the list with one row per task, in their order, each with its visible name and its
// icon (each picture loaded once), and puts the cursor on the top row.
void showTasks(ZListBox &list, const Tasks &tasks, const QString &appDir);
