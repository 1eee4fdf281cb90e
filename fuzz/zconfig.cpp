// ZConfig: reads a file, writes one value, stores it and reads the file again. The value reads
// back, and every line the write did not touch comes back byte for byte.
// Input: group NUL key NUL value NUL file.

#include "platform/zconfig.h"
#include "fuzzroot.h"

namespace
{
const QString filePath = QStringLiteral("/setup/fuzz.cfg");
// No value read from a file ever holds a line break.
const QString absent = QStringLiteral("\n");

QList<QByteArray> linesOf(QByteArray bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes.split('\n');
}

// The lines of after that are not lines of before, and the lines of before that are not in
// after, once the lines both begin and end with are taken away.
struct Difference {
    qsizetype removed = 0;
    qsizetype added = 0;
};

Difference differenceOf(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {before.size() - head - tail, after.size() - head - tail};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QList<QByteArray> parts = splitInput(data, size, 4);
    const QString group = QString::fromUtf8(parts[0]);
    const QString key = QString::fromUtf8(parts[1]);
    const QString value = QString::fromUtf8(parts[2]);
    const QByteArray before = parts[3];
    const QString host = root.write(filePath, before);

    ZConfig config(ZConfig::OwnFile{host}, false);
    const bool hadGroup = config.groupList().contains(group);
    const bool hadKey = config.readEntry(group, key, absent) != absent;
    const bool accepted = config.writeEntry(group, key, value);
    FUZZ_CHECK(config.flush());
    const QByteArray after = root.read(filePath);
    if (!accepted) {
        FUZZ_CHECK(after == before);
        return 0;
    }

    // A written value is one line; a reading trims it.
    QString expected = value;
    expected.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    expected = expected.trimmed();
    FUZZ_CHECK(config.readEntry(group, key, absent) == expected);
    const ZConfig again(ZConfig::OwnFile{host}, false);
    FUZZ_CHECK(again.readEntry(group, key, absent) == expected);
    FUZZ_CHECK(again.groupList().contains(group));

    const Difference change = differenceOf(linesOf(before), linesOf(after));
    if (hadKey) {
        FUZZ_CHECK(change.removed <= 1 && change.added == change.removed);
    } else if (hadGroup) {
        FUZZ_CHECK(change.removed == 0 && change.added == 1);
    } else {
        // A blank line where the file does not end in one, the header and the key.
        FUZZ_CHECK(change.removed == 0 && change.added >= 2 && change.added <= 3);
    }
    return 0;
}
