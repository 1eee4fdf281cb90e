/*
 * Times work and turns the figures into rows of text. A bench runs its steps round by round, adds
 * a value per run to a Samples and hands these to printRow, which formats the cells and judges the
 * project's median against the peer's or the floor's. Rows and notes go to standard output,
 * flushed one by one, while runPeer and QuietOutput divert other output to /dev/null.
 */
#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

double Samples::median() const
{
    if (values.empty())
        return 0;
    // Sorts a copy, so the values keep the order they were added in. An even count takes the mean
    // of the middle two: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::min() const
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Samples::max() const
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double timeMs(const std::function<void()> &work)
{
    const auto begin = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    return took.count();
}

void interleave(int rounds, const std::vector<std::function<void()>> &steps)
{
    for (int round = 0; round < rounds; ++round) {
        for (const auto &step : steps)
            step();
    }
}

namespace
{
std::string number(double value)
{
    char text[32];
    const double size = value < 0 ? -value : value;
    // Fewer decimals as the size grows, whatever the sign: 123.4 prints as 123, 12.34 as 12.3 and
    // 1.234 as 1.23.
    std::snprintf(text, sizeof text, size >= 100 ? "%.0f" : size >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

// "12.3 (11.9-13.0) ms", or "-" for a figure the row does not have.
std::string cell(const Samples &samples, const char *unit)
{
    if (samples.empty())
        return "-";
    return number(samples.median()) + " (" + number(samples.min()) + "-" + number(samples.max()) +
           ") " + unit;
}

std::string named(const Figure &figure, const char *unit)
{
    return figure.name.empty() ? "-" : figure.name + " " + cell(figure.samples, unit);
}

double loadNow()
{
    // Stays -1 when the load cannot be read; the row then shows -1.00.
    double load = -1;
    if (FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

std::string verdict(const Samples &ours, const Figure &peer, const Figure &floor, Aim aim)
{
    if (aim.basis == Aim::None)
        return "no aim";
    const Figure &basis = aim.basis == Aim::Peer ? peer : floor;
    // A ratio equal to the limit still holds. Medians of 12 and 10 with a limit of 1.5 print "held
    // 1.20x (aim <= 1.50x" and the basis's name.
    const double ratio = ours.median() / basis.samples.median();
    return (ratio <= aim.limit ? "held " : "MISSED ") + number(ratio) +
           "x (aim <= " + number(aim.limit) + "x " + basis.name + ")";
}
} // namespace

void printRow(const std::string &work, const char *unit, const Samples &ours, const Figure &peer,
              const Figure &floor, Aim aim)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\n", work.c_str(), cell(ours, unit).c_str(),
                named(peer, unit).c_str(), named(floor, unit).c_str(), number(loadNow()).c_str(),
                verdict(ours, peer, floor, aim).c_str());
    std::fflush(stdout);
}

void runPeer(const std::vector<std::string> &argv)
{
    // The pointers lead into argv's own strings, which outlive the spawn; the null pointer ends
    // the list.
    std::vector<char *> words;
    for (const std::string &word : argv)
        words.push_back(const_cast<char *>(word.c_str()));
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ) == 0)
        ::waitpid(pid, nullptr, 0);
    else
        std::fprintf(stderr, "bench: cannot start %s\n", words[0]);
    posix_spawn_file_actions_destroy(&actions);
}

void printNote(const std::string &note)
{
    std::printf("note\t%s\n", note.c_str());
    std::fflush(stdout);
}

QuietOutput::QuietOutput() : savedOut(::dup(1)), savedErr(::dup(2))
{
    // Text buffered before the muting still reaches the real output. The destructor flushes before
    // it restores, so muted text ends in /dev/null.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::close(null);
}

QuietOutput::~QuietOutput()
{
    std::fflush(stdout);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
}
