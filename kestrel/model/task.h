#pragma once

#include <QList>
#include <QString>

// Where a task's icon comes from; the window turns it into a list icon.
struct TaskIcon {
    enum Source {
        OwnPicture,   // a picture of the program's own: a path under appDir ("/img/app.png")
        RegistryIcon, // a registry's icon value: a theme icon or a handset file ("/img/app.png"
                      // under appDir when there is no such file)
        SuitePicture, // a MIDlet suite's picture: a host path
    };
    Source source = OwnPicture;
    QString value;

    bool operator==(const TaskIcon &other) const
    {
        return source == other.source && value == other.value;
    }
};

// One running task the user may act on: what the scan found, then the name and icon the
// catalogue gives it.
struct Task {
    enum Kind { NativeTask = 0, JavaTask = 1, FlowplayerTask = 2 };

    int pid = 0;
    Kind kind = NativeTask;
    QString cmdline; // as readCmdline gives it
    QString name;    // what its row reads, before it is made visible
    TaskIcon icon;
};
using Tasks = QList<Task>;
