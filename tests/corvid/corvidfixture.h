#pragma once

#include <QByteArray>
#include <QList>

// Registry and index content for the Java manager's tests.
namespace CorvidFixture
{
inline const char phoneIndex[] = "/mmc/movinand1/.system/java/JAMInfo/index";
inline const char installedDB[] = "/ezxlocal/download/appwrite/am/InstalledDB";
inline const char cardRegistry[] = "/mmc/mmca1/.system/java/CardRegistry";
inline const char cardId[] = "310150123456789";
inline const char cardIndex[] = "/mmc/mmca1/.system/java_310150123456789/JAMInfo/index";

// A 23-line registry record of a MIDlet: a group header, and "MIDletNo=" + number as its
// tenth line (the number in characters 10 to 14).
inline QByteArray record(const QByteArray &group, const QByteArray &midletNumber)
{
    QByteArray lines = '[' + group + "]\n";
    for (int line = 2; line <= 23; ++line)
        lines += line == 10 ? "MIDletNo=" + midletNumber + '\n'
                            : "Key" + QByteArray::number(line) + " = " + group + '\n';
    return lines;
}

// A CardRegistry whose twelfth line carries the card id in characters 8 to 22, followed by
// the records given.
inline QByteArray cardRegistryWith(const QByteArray &id, const QByteArray &records = {})
{
    QByteArray lines;
    for (int line = 1; line <= 11; ++line)
        lines += "Line" + QByteArray::number(line) + "=x\n";
    return lines + "CardId=" + id + '\n' + records;
}

inline QByteArray indexLine(const QByteArray &number, const QByteArray &name,
                            const QByteArray &folder, const QByteArray &jar = "Game")
{
    return number + "||" + name + "||Vendor||1.0||" + folder + "||" + jar + '\n';
}
} // namespace CorvidFixture
