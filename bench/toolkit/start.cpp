// Start of the gallery up to its first painted frame, and its peak memory, beside a bare Qt 6
// window measured in the same run. Each program runs as a fresh process until its first frame
// is on screen; the figures are medians of several runs.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace
{

struct Run {
    double ms;
    long peakKiB;
};

Run runOnce(const char *program, const char *arg = nullptr)
{
    timespec begin{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    pid_t pid = 0;
    char *argv[] = {const_cast<char *>(program), const_cast<char *>(arg), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program);
        return {-1, -1};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s ended abnormally (status %d)\n", program, status);
    const double ms = (end.tv_sec - begin.tv_sec) * 1e3 + (end.tv_nsec - begin.tv_nsec) / 1e6;
    return {ms, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    setenv("HANDSET_EXIT_ON_FIRST_PAINT", "1", 1);
    const int rounds = 15;
    std::vector<double> bareMs, textMs, galleryMs;
    std::vector<long> bareKiB, textKiB, galleryKiB;
    runOnce(BARE_WINDOW); // warm the caches for both
    runOnce(GALLERY);
    for (int i = 0; i < rounds; ++i) {
        const Run bare = runOnce(BARE_WINDOW);
        const Run text = runOnce(BARE_WINDOW, "text");
        const Run gallery = runOnce(GALLERY);
        textMs.push_back(text.ms);
        textKiB.push_back(text.peakKiB);
        bareMs.push_back(bare.ms);
        bareKiB.push_back(bare.peakKiB);
        galleryMs.push_back(gallery.ms);
        galleryKiB.push_back(gallery.peakKiB);
    }
    const double bm = median(bareMs), tm = median(textMs), gm = median(galleryMs);
    const long bk = median(bareKiB), tk = median(textKiB), gk = median(galleryKiB);
    std::printf("start to first frame (median of %d):\n", rounds);
    std::printf("  bare Qt window  %7.1f ms  peak %6.1f MiB\n", bm, bk / 1024.0);
    std::printf("  bare with text  %7.1f ms  peak %6.1f MiB\n", tm, tk / 1024.0);
    std::printf("  gallery         %7.1f ms  peak %6.1f MiB\n", gm, gk / 1024.0);
    // The first text pays for loading the font database; a window that paints none does not.
    std::printf("  gallery / bare       %5.2fx time   %5.2fx memory (targets 1.5x, 1.3x)\n",
                gm / bm, double(gk) / bk);
    std::printf("  gallery / with text  %5.2fx time   %5.2fx memory\n", gm / tm, double(gk) / tk);
    return 0;
}
