// Preloaded into a child (LD_PRELOAD): the child dies by SIGKILL, as in a crash, the moment it
// asks to rename anything onto a file of the name in HANDSET_CRASH_RENAME_ONTO, so nothing after
// the companion's write and before its rename runs.

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
void crashIfOnto(const char *to)
{
    const char *name = std::getenv("HANDSET_CRASH_RENAME_ONTO");
    const char *slash = to ? std::strrchr(to, '/') : nullptr;
    const char *last = slash ? slash + 1 : to;
    if (name && last && std::strcmp(last, name) == 0)
        ::kill(::getpid(), SIGKILL);
}

template <typename Function> Function next(const char *symbol)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}
} // namespace

extern "C" {
int rename(const char *from, const char *to)
{
    crashIfOnto(to);
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    crashIfOnto(to);
    return next<int (*)(int, const char *, int, const char *)>("renameat")(fromFolder, from,
                                                                           toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    crashIfOnto(to);
    return next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2")(
        fromFolder, from, toFolder, to, flags);
}
}
