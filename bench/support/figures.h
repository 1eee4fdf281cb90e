#pragma once

// What every benchmark shares: samples and their median with min–max, runs interleaved round
// by round, one row of the table that bench/run prints, and muted output while a measured
// program traces.

#include <functional>
#include <string>
#include <vector>

// The values of one figure, one per round.
class Samples
{
public:
    void add(double value) { values.push_back(value); }
    bool empty() const { return values.empty(); }
    double median() const;
    double min() const;
    double max() const;

private:
    std::vector<double> values;
};

// Milliseconds that work takes once.
double timeMs(const std::function<void()> &work);

// Runs each step once per round, in the order given, for so many rounds: the project, its peer
// and its floor meet the same moments of the machine's load.
void interleave(int rounds, const std::vector<std::function<void()>> &steps);

// What a row's last column holds the project to: its median beside the peer's or the floor's
// median measured in the same rounds, as a ratio. None: the row has no aim.
struct Aim {
    enum Basis { None, Peer, Floor };
    Basis basis = None;
    double limit = 0;
};

// A named figure of a row; an empty name leaves its column blank.
struct Figure {
    std::string name;
    Samples samples;
};

// One row of the table: the work, the project's figure, its peer and floor when it has them,
// the machine's load now, and whether the aim held. Printed as one tab-separated line that
// starts with "row", for bench/run to gather.
void printRow(const std::string &work, const char *unit, const Samples &ours, const Figure &peer,
              const Figure &floor, Aim aim);

// Runs a peer program as a shell starts it (spawned, not a copy of this process), its output
// to /dev/null, and waits for it to end. argv[0] is looked up on PATH.
void runPeer(const std::vector<std::string> &argv);

// A line that bench/run prints below the table, such as where the time of a row goes.
void printNote(const std::string &note);

// Standard output and error go to /dev/null while this lives (a measured program's traces).
class QuietOutput
{
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput &) = delete;
    QuietOutput &operator=(const QuietOutput &) = delete;

private:
    int savedOut;
    int savedErr;
};
