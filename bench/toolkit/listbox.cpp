// Filling a list box with ten thousand rows (icon and text) and painting it, the way the file
// manager lists a large folder, beside a plain QListWidget of the same rows; interleaved
// round by round.
#include "application/zapplication.h"
#include "figures.h"
#include "widgets/zlistbox.h"

#include <QListWidget>
#include <QPixmap>

namespace
{
constexpr int rows = 10000;

// Milliseconds to fill the list and to fill and paint it.
void measure(QWidget &list, const std::function<void(int)> &addRow, Samples &fill,
             Samples &filledAndPainted)
{
    list.resize(320, 194);
    list.show();
    QCoreApplication::processEvents();
    const double filled = timeMs([&] {
        for (int i = 0; i < rows; ++i)
            addRow(i);
    });
    fill.add(filled);
    filledAndPainted.add(filled + timeMs([&] { list.repaint(); }));
}
} // namespace

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    QPixmap icon(19, 19);
    icon.fill(Qt::darkYellow);
    const QIcon plainIcon(icon);
    Samples fill, filledAndPainted, plainFill, plainPainted;
    interleave(11, {
                       [&] {
                           ZListBox list(QStringLiteral("%I24%M"));
                           measure(
                               list,
                               [&](int i) {
                                   auto *row = new ZListBoxItem(&list);
                                   row->setPixmap(0, icon);
                                   row->appendSubItem(1, QStringLiteral("file-%1.txt").arg(i),
                                                      true);
                                   list.insertItem(row, -1, true);
                               },
                               fill, filledAndPainted);
                       },
                       [&] {
                           QListWidget list;
                           measure(
                               list,
                               [&](int i) {
                                   new QListWidgetItem(plainIcon,
                                                       QStringLiteral("file-%1.txt").arg(i), &list);
                               },
                               plainFill, plainPainted);
                       },
                   });
    printRow("list box filled with 10,000 rows", "ms", fill, {"QListWidget", plainFill}, {}, {});
    // QListWidget makes an item object and a model row for each, and scales each icon.
    printRow("list box filled with 10,000 rows and painted", "ms", filledAndPainted,
             {"QListWidget", plainPainted}, {}, {Aim::Peer, 0.1});
    return 0;
}
