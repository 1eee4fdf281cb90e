#pragma once

#include "widgets/zlistitem.h"

// A row of the process list or of the favourites list: the icon in sub-item 0, the text in
// sub-item 1.
class TaskItem : public ZSettingItem
{
public:
    enum Kind { NativeTask = 0, JavaTask = 1, FlowplayerTask = 2 };

    explicit TaskItem(ZListBox *list) : ZSettingItem(list, QStringLiteral("%I%M")) {}

    int kind = NativeTask; // favourites keep NativeTask
    int pid = 0;           // the row's process (process list only)
    int appIndex = 0;      // favourite slot 0 to 19 (favourites list only)
};
