#pragma once

#include <QFile>
#include <QString>

// The services' record of what they were asked and what came of it, one line per event, for
// tests and for people watching a session. A line holds tab-separated fields:
//   request  subject  outcome  [detail]
// for example
//   launchApp4NoLockCheck  {uuid}  started  /usr/SYSqtapp/filer/filer pid 4242
//   openDocument(QString,QString)  /mmc/mmca1/a.xyz  no-application  xyz
//   exit  /usr/SYSqtapp/filer/filer  status 0  pid 4242
// Requests come from anyone on the bus, so a field cannot forge lines or what a terminal
// shows: every control, format and separator character in it becomes a blank (recordField), a
// field keeps at most maxRecordFieldChars characters and a line at most maxRecordLineBytes
// bytes (recordtext.h).
class ServiceRecord
{
public:
    // The record file is a handset path; its folder is created when missing.
    explicit ServiceRecord(const QString &handsetFile);

    void write(const QString &request, const QString &subject, const QString &outcome,
               const QString &detail = QString());

private:
    QFile file;
};
