// Filling a list box with ten thousand rows (icon and text) and painting it, the way the file
// manager lists a large folder. Median of several rounds.
#include "zapplication.h"
#include "zlistbox.h"

#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    QPixmap icon(19, 19);
    icon.fill(Qt::darkYellow);
    const int rows = 10000;
    std::vector<double> fill, paint;
    for (int round = 0; round < 11; ++round) {
        ZListBox list(QStringLiteral("%I24%M"));
        list.resize(320, 194);
        list.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rows; ++i) {
            auto *row = new ZListBoxItem(&list);
            row->setPixmap(0, icon);
            row->appendSubItem(1, QStringLiteral("file-%1.txt").arg(i), true);
            list.insertItem(row, -1, true);
        }
        const qint64 filled = timer.nsecsElapsed();
        list.repaint();
        const qint64 painted = timer.nsecsElapsed();
        fill.push_back(filled / 1e6);
        paint.push_back(painted / 1e6);
    }
    std::sort(fill.begin(), fill.end());
    std::sort(paint.begin(), paint.end());
    std::printf("list box, %d rows (median of %zu):\n", rows, fill.size());
    std::printf("  filled          %7.2f ms\n", fill[fill.size() / 2]);
    std::printf("  filled+painted  %7.2f ms  (target 30 ms)\n", paint[paint.size() / 2]);
    return 0;
}
