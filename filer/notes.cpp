// The information note of an entry and the about note.

#include "gui.h"

#include "dialogs.h"
#include "entrypath.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// All zeros stand for a time that could not be converted. The fields are filled by position, so
// their order must stay year to second.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

LocalTime localTime(time_t t)
{
    struct tm parts;
    if (!::localtime_r(&t, &parts))
        return {};
    // tm counts years from 1900 and months from 0: tm_year 100 and tm_mon 0 give 2000 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

QString timeFields(const LocalTime &t)
{
    // The numbers are not padded, so nine hours, three minutes and no seconds show as 9:3:0.
    return QStringLiteral("%1:%2:%3  %4:%5:%6")
        .arg(t.year)
        .arg(t.month)
        .arg(t.day)
        .arg(t.hour)
        .arg(t.minute)
        .arg(t.second);
}

} // namespace

AttribInfo GUI::getattrib(const QByteArray &path)
{
    AttribInfo info{};
    struct statx st;
    // Flag 0 follows links, so a link reports the file it leads to. On failure the zeroed info is
    // returned.
    if (::statx(AT_FDCWD, hostPath(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return info;
    if (S_ISREG(st.stx_mode)) {
        // Both divisions round down. 1000 bytes give 0 KB; 10240 KB is still shown as KB, while
        // 10241 KB becomes 10 MB.
        const quint64 kilobytes = st.stx_size / 1024;
        sizeInMB = kilobytes > 10240;
        info.size = int(sizeInMB ? kilobytes / 1024 : kilobytes);
    } else {
        // A folder's line names KB, whatever file was looked at before.
        sizeInMB = false;
    }
    // Where the file system keeps no birth time, the status change time stands for it.
    const time_t created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec;
    // statx gives seconds since the epoch; localTime turns them into the time zone the program
    // runs in.
    const LocalTime c = localTime(created);
    const LocalTime m = localTime(st.stx_mtime.tv_sec);
    info.createdYear = c.year, info.createdMonth = c.month, info.createdDay = c.day;
    info.createdHour = c.hour, info.createdMinute = c.minute, info.createdSecond = c.second;
    info.changedYear = m.year, info.changedMonth = m.month, info.changedDay = m.day;
    info.changedHour = m.hour, info.changedMinute = m.minute, info.changedSecond = m.second;
    return info;
}

void GUI::attrib()
{
    const QByteArray path = currentDir + '/' + getObjName();
    // Written by length, so the path goes out byte for byte, with no line end added.
    std::fwrite(path.constData(), 1, size_t(path.size()), stderr);
    // Has to run before the text is put together, because it sets the sizeInMB that picks the
    // unit.
    const AttribInfo info = getattrib(path);
    // The time fields are passed year to second, as LocalTime holds them; AttribInfo keeps them in
    // another order, so they are named one by one.
    const QString text = QStringLiteral("  Size:  %1 %2.\n")
                             .arg(info.size)
                             .arg(sizeInMB ? QStringLiteral("MB") : QStringLiteral("KB")) +
                         QStringLiteral("      Create:  ") +
                         timeFields({info.createdYear, info.createdMonth, info.createdDay,
                                     info.createdHour, info.createdMinute, info.createdSecond}) +
                         QStringLiteral("\n     Changes:  ") +
                         timeFields({info.changedYear, info.changedMonth, info.changedDay,
                                     info.changedHour, info.changedMinute, info.changedSecond}) +
                         QStringLiteral("\n");
    showNote(QStringLiteral("Info  "), text, QStringLiteral("info_pop.bmp"));
}

void GUI::about()
{
    const QString text = QStringLiteral("      File meneger      \n"
                                        "                        \n"
                                        " By the handset suite's developers \n"
                                        "                        \n"
                                        " Texts: the suite's developers  \n"
                                        " Made here, for the handset     \n"
                                        "Have fun!");
    showNote(QStringLiteral("About "), text, QStringLiteral("info_pop.bmp"));
}
