// zconfig_saver FILE GROUP KEY COUNT: once its standard input ends, saves the handset file FILE
// COUNT times, each time with the next number (1 to COUNT) as the value of GROUP/KEY. Before each
// save it reads the file afresh and checks that its last save is still there. Exits 1 when a
// save fails or was lost.

#include "platform/zconfig.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: zconfig_saver FILE GROUP KEY COUNT\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString group = QString::fromLocal8Bit(argv[2]);
    const QString key = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    while (std::getchar() != EOF) {
    }
    ZConfig config(file, false);
    for (int i = 1; i <= count; ++i) {
        const int found = ZConfig(file, false).readNumEntry(group, key, 0);
        if (found != i - 1) {
            std::fprintf(stderr, "zconfig_saver: %s/%s is %d after save %d\n", argv[2], argv[3],
                         found, i - 1);
            return 1;
        }
        if (!config.writeEntry(group, key, i) || !config.flush()) {
            std::fprintf(stderr, "zconfig_saver: save %d of %s failed\n", i, argv[1]);
            return 1;
        }
    }
    return 0;
}
