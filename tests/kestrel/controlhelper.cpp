// Runs one of the task manager's process controls as an unprivileged user: drops to the user
// and group id given first, then "kill PID" or "priority PID VALUE". Exits 0 when the control
// reported success, 1 when it reported failure, 2 when it could not drop its rights.

#include "model/processcontrol.h"

#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const auto id = uid_t(std::atoi(argv[1]));
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(id)) != 0 || ::setuid(id) != 0 ||
        ::getuid() != id)
        return 2;
    const int pid = std::atoi(argv[3]);
    if (std::strcmp(argv[2], "kill") == 0)
        return killProcess(pid) == ControlResult::Success ? 0 : 1;
    if (std::strcmp(argv[2], "priority") == 0 && argc == 5)
        return setProcessPriority(pid, std::atoi(argv[4])) == ControlResult::Success ? 0 : 1;
    return 2;
}
