#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the Java VM stand-in was asked to run: "-launch" and a MIDlet number.
namespace MidletRun
{
// The MIDlet number after "-launch", empty when the arguments name none.
QByteArray midletNumber(const QStringList &arguments);

// The display name of the MIDlet with this number, from the phone index or else the card
// index; empty when neither lists it.
QString midletName(const QByteArray &number);

// Appends one line to the handset's "/var/log/kvm.log": the working folder (its handset path
// when it lies inside the handset), the name shown, then each argument, separated by tabs.
void record(const QStringList &arguments, const QString &shownName);
} // namespace MidletRun
