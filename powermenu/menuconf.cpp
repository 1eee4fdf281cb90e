#include "menuconf.h"

#include "platform/regularfile.h"

#include <QByteArray>
#include <QFile>

#include <climits>
#include <cstring>
#include <unistd.h>

namespace
{

// The keys of "conf.ini" and where each goes, in the order they are read.
const struct {
    const char *key;
    int MenuConf::*member;
} settings[] = {
    {"icon0_y", &MenuConf::icon0_y},       {"icon1_y", &MenuConf::icon1_y},
    {"width0", &MenuConf::width0},         {"width1", &MenuConf::width1},
    {"height0", &MenuConf::height0},       {"height1", &MenuConf::height1},
    {"reflash_x", &MenuConf::reflash_x},   {"shut_x", &MenuConf::shut_x},
    {"reboot_x", &MenuConf::reboot_x},     {"cancel_x", &MenuConf::cancel_x},
    {"start_x", &MenuConf::start_x},       {"start_y", &MenuConf::start_y},
    {"line_color", &MenuConf::line_color},
};

constexpr int pieceLength = 49;
constexpr int valueLength = 19;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The base-10 number at the start of text after blanks, with an optional sign; 0 when there
// is none. Values beyond int are held at its limits.
int leadingDecimal(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past this bound keeps a long run of digits from overflowing value. The
        // extra 1 lets 2147483648 through, so that "-2147483648" still gives INT_MIN exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

int getintformini(QFile &file, const char *key)
{
    const qsizetype keyLength = qsizetype(std::strlen(key));
    QByteArray value;
    file.seek(0);
    // readLine ends what it reads with a null, hence one byte more than a piece.
    char piece[pieceLength + 1];
    qint64 length;
    while ((length = file.readLine(piece, sizeof piece)) > 0) {
        const QByteArray line(piece, qsizetype(length));
        if (line.startsWith('#'))
            continue;
        // For key "width0" and the line "width0=120", at is 0 and the value starts at 0 + 6 + 1,
        // giving "120".
        const qsizetype at = line.indexOf(key);
        if (at < 0)
            continue;
        // The one character after the key, normally "=", is skipped whatever it is.
        value = line.mid(at + keyLength + 1, valueLength);
        break;
    }
    return leadingDecimal(value);
}

MenuConf ini_soft()
{
    MenuConf conf;
    QFile file;
    const int fd = RegularFile::open(QStringLiteral("conf.ini"));
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return conf;
    }
    for (const auto &[key, member] : settings)
        conf.*member = getintformini(file, key);
    return conf;
}
