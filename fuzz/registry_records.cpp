// The 23-line records of the phone's registry: the lines give the file back, records and tail
// cover them, and taking a suite off leaves every other record and the tail as they were.

#include "fuzzroot.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"
#include "suiteremoval.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QByteArray registry(reinterpret_cast<const char *>(data), qsizetype(size));
    root.write(Registries::installedDB(), registry);

    const QList<QByteArray> lines = Registries::readLines(Registries::installedDB());
    FUZZ_CHECK(lines.join() == registry);
    const Registries::Records split = Registries::splitRecords(lines);
    FUZZ_CHECK(split.records.size() * Registries::recordLineCount + split.tail.size() ==
               lines.size());
    FUZZ_CHECK(split.tail.size() < Registries::recordLineCount);

    for (const Registries::Entry &entry : Registries::readEntries(Registries::installedDB())) {
        const QByteArray number = Registries::groupMidletNumber(lines, entry.group);
        FUZZ_CHECK(number.size() <= Registries::midletNumberLength);
    }

    const QByteArray number =
        split.records.isEmpty() ? QByteArray() : Registries::recordMidletNumber(split.records[0]);
    const QByteArray kept = SuiteRemoval::registryWithout(registry, number);
    QByteArray expected;
    for (const Registries::Record &record : split.records) {
        if (!Registries::recordBelongsTo(record, number))
            expected += record.join();
    }
    expected += split.tail.join();
    FUZZ_CHECK(kept == expected);
    // Read in blocks of any size, records across their ends, the same records stay.
    FUZZ_CHECK(SuiteRemoval::registryWithout(registry, number, 5) == kept);

    SuiteRemoval::clearReg(number, SuiteRemoval::Phone, {});
    FUZZ_CHECK(root.read(Registries::installedDB()) == kept);
    return 0;
}
