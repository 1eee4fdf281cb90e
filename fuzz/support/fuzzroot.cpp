/*
 * Cuts one fuzz input into several byte strings for targets that need more than one value.
 */
#include "fuzzroot.h"

QList<QByteArray> splitInput(const std::uint8_t *data, std::size_t size, int count)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype end = i + 1 == count ? -1 : input.indexOf('\0', start);
        const qsizetype stop = end < 0 ? input.size() : end;
        // A deep copy: the input's bytes belong to libFuzzer.
        parts.append(QByteArray(input.constData() + start, stop - start));
        // Stays within the input: after its end, stop + 1 would make the next length -1.
        start = qMin(input.size(), stop + 1);
    }
    return parts;
}
