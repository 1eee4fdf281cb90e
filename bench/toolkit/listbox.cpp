// Filling a list box with ten thousand rows (icon and text) and painting it, the way the file
// manager lists a large folder.
#include "application/zapplication.h"
#include "figures.h"
#include "widgets/zlistbox.h"

#include <QPixmap>

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    QPixmap icon(19, 19);
    icon.fill(Qt::darkYellow);
    constexpr int rows = 10000;
    Samples fill, filledAndPainted;
    // Eleven rounds of a single step; the count is odd, so the median is a real sample, the sixth
    // in order. Each round builds a new list, and its destruction falls outside both timings.
    interleave(11, {[&] {
                   ZListBox list(QStringLiteral("%I24%M"));
                   list.resize(320, 194);
                   list.show();
                   // Handles the events that showing the empty list causes, so that they are not
                   // timed with the rows.
                   QCoreApplication::processEvents();
                   const double filled = timeMs([&] {
                       for (int i = 0; i < rows; ++i) {
                           auto *row = new ZListBoxItem(&list);
                           row->setPixmap(0, icon);
                           row->appendSubItem(1, QStringLiteral("file-%1.txt").arg(i), true);
                           list.insertItem(row, -1, true);
                       }
                   });
                   fill.add(filled);
                   // repaint() paints before it returns, where update() would only ask for a later
                   // paint. The sum uses the fill of the same round.
                   filledAndPainted.add(filled + timeMs([&] { list.repaint(); }));
               }});
    // The empty aim makes this row print "no aim"; only the next one is held to a bound.
    printRow("list box filled with 10,000 rows", "ms", fill, {}, {}, {});
    printRow("list box filled with 10,000 rows and painted", "ms", filledAndPainted, {}, {},
             {Aim::Bound, 30});
    return 0;
}
