// A process's "cmdline" as the task manager reads it, and what it takes from it: the program
// name, the MIDlet number, whether it is a user program.

#include "fuzzroot.h"
#include "kestrel/model/catalogue.h"
#include "model/processscan.h"
#include "model/procfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const int pid = 4242;
    root.write(QStringLiteral("/proc/4242/cmdline"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QString cmdline = readCmdline(pid);
    FUZZ_CHECK(cmdline.size() <= 1023);
    for (const QChar c : cmdline)
        FUZZ_CHECK(c.unicode() > 0x1f && c.unicode() <= 0xff);
    FUZZ_CHECK(procHasCmdline(pid) == !cmdline.isNull());
    FUZZ_CHECK(!shortProcName(cmdline).contains(QLatin1Char('/')));
    const QString midlet = midletIdOf(cmdline);
    FUZZ_CHECK(midlet.isNull() || midlet.size() >= 5);
    FUZZ_CHECK(!midlet.contains(QLatin1Char(' ')));
    isUserProgramPath(cmdline);
    return 0;
}
