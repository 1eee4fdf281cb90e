#pragma once

#include "scratch/scratchroot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A handset tree of the fuzz target's own, EZX_ROOT pointing at it for the life of the process.
// Every input is written to a file there, so it lies on a memory file system where the host has
// one.
class FuzzRoot : public ScratchRoot
{
public:
    FuzzRoot() : ScratchRoot(Storage::Memory) {}
};

// An input cut into count parts: each part but the last ends at the next NUL byte, the last is
// the rest (NULs and all). Parts the input does not reach are empty.
QList<QByteArray> splitInput(const std::uint8_t *data, std::size_t size, int count);

// A property of the reader that every input must keep; a broken one stops the target so that
// libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
