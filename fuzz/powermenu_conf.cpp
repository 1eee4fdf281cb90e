// The power menu's "conf.ini" reader, on the file in the working directory as the menu reads it.

#include "fuzzroot.h"
#include "menuconf.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    static const bool inRoot = QDir::setCurrent(root.file(QString()));
    FUZZ_CHECK(inRoot);
    root.write(QStringLiteral("/conf.ini"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const MenuConf conf = ini_soft();
    // Each key alone reads as it does among the others.
    QFile file(QStringLiteral("conf.ini"));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    FUZZ_CHECK(getintformini(file, "line_color") == conf.line_color);
    FUZZ_CHECK(getintformini(file, "icon0_y") == conf.icon0_y);
    return 0;
}
