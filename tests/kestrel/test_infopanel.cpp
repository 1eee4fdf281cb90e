/*
 * Checks how the info panel shows its clock, load, memory and swap figures: their texts, their
 * place, their font size and their pixels. Made-up kernel files go into a fixture tree, the panel
 * reads them on request, and its labels are then measured with Qt's own font metrics. The tree and
 * the font size have to be set before the panel is built and filled. The last test leaves the
 * panel out and compares a single label with a picture painted by hand.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "ui/figurelabel.h"
#include "ui/infopanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace
{
// Kernel files giving the widest figures the panel can show: a four-digit clock, full load,
// and memory and swap of a large host (five digits of MB before the decimal).
const FixtureTree::Entries widestFigures = {
    {"/sys/mpm/op", "2445\n"},
    {"/proc/stat", "cpu 10 10 10 0\n"},
    {"/proc/meminfo", "MemTotal:  102400000 kB\nMemFree:    50000000 kB\n"
                      "Cached:     52399000 kB\nSwapTotal: 102400000 kB\n"
                      "SwapFree:  102399000 kB\n"},
};
// What a handset of its day shows.
const FixtureTree::Entries handsetFigures = {
    {"/sys/mpm/op", "312\n"},
    {"/proc/stat", "cpu 1 0 1 98\n"},
    {"/proc/meminfo", "MemTotal: 40000 kB\nMemFree: 5000 kB\nCached: 5000 kB\n"
                      "SwapTotal: 0 kB\nSwapFree: 0 kB\n"},
};
// No kernel files: "-1MHz", "-1%", "0.0Mb".
const FixtureTree::Entries missingFiles = {};

// Names a widget in a failure message: a figure by its text, anything else, for which the cast
// gives null, by its position.
QString describe(const QWidget *child)
{
    const auto *label = qobject_cast<const FigureLabel *>(child);
    return label ? QStringLiteral("text \"%1\"").arg(label->text())
                 : QStringLiteral("picture at %1,%2").arg(child->x()).arg(child->y());
}
} // namespace

class TestInfoPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyFigureFitsOnOneLineWithoutOverlap_data()
    {
        QTest::addColumn<FixtureTree::Entries>("kernelFiles");
        QTest::addColumn<int>("panelFontSize");
        QTest::addColumn<QStringList>("texts");
        // The load is 30 busy ticks of 30, so 100%. Free memory is 50000000 + 52399000 = 102399000
        // kB, and divided by 1024 that is 99999.0; free swap is the same number of kB.
        const QStringList widest = {"2445MHz", "100%", "99999.0Mb", "99999.0Mb"};
        QTest::newRow("widest figures, default font") << widestFigures << 14 << widest;
        QTest::newRow("widest figures, largest font") << widestFigures << 30 << widest;
        QTest::newRow("widest figures, smallest font") << widestFigures << 6 << widest;
        // 2 busy ticks of 100 give 2%, and 5000 + 5000 kB give 9.77, shown as 9.8.
        QTest::newRow("handset figures, default font")
            << handsetFigures << 14 << QStringList{"312MHz", "2%", "9.8Mb", "0.0Mb"};
        QTest::newRow("missing kernel files, largest font")
            << missingFiles << 30 << QStringList{"-1MHz", "-1%", "0.0Mb", "0.0Mb"};
    }
    void everyFigureFitsOnOneLineWithoutOverlap()
    {
        QFETCH(FixtureTree::Entries, kernelFiles);
        QFETCH(int, panelFontSize);
        QFETCH(QStringList, texts);
        FixtureTree tree(kernelFiles);
        KestrelFolder folder;
        folder.settings->panelFontSize = panelFontSize;
        // Declared after the tree and the folder, so the panel is destroyed before the settings it
        // was given.
        InfoPanel panel(*folder.settings);
        panel.setMemInfo();
        panel.updateCpu();
        panel.resize(InfoPanel::panelWidth, 200);
        panel.show();
        // Until the panel is shown its children count as invisible, and the overlap check below
        // would pass over all of them.
        QVERIFY(QTest::qWaitForWindowExposed(&panel, patienceMs()));

        // In the order of the expected texts, which are compared as one list.
        const QList<FigureLabel *> labels = {panel.clockLabel, panel.cpuLabel, panel.ramLabel,
                                             panel.swapLabel};
        QStringList shown;
        for (const FigureLabel *label : labels)
            shown << label->text();
        // The texts come first: measuring proves nothing about the widest figures unless those are
        // what is shown.
        QCOMPARE(shown, texts);

        for (const FigureLabel *label : labels) {
            const QString what = describe(label);
            // Measures the font the label really uses, which may be smaller than the size in the
            // settings.
            const QFontMetrics metrics(label->shownFont());
            // A label no taller than one line leaves no room for a text wrapped onto a second.
            QVERIFY2(label->height() <= metrics.height(),
                     qPrintable(what + " is taller than a line"));
            // QRect::right() is the last column inside the rectangle, x + width - 1, so it must
            // stay below the panel's width.
            QVERIFY2(label->x() >= 0 && label->geometry().right() < InfoPanel::panelWidth,
                     qPrintable(what + " reaches past the panel"));
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(what + " is cut"));
            // Siblings share one parent and so one coordinate system, which lets their geometries
            // be compared directly. The children may include objects that are no widgets; the cast
            // drops those.
            for (const QObject *object : label->parentWidget()->children()) {
                const auto *other = qobject_cast<const QWidget *>(object);
                if (!other || other == label || !other->isVisible())
                    continue;
                QVERIFY2(!label->geometry().intersects(other->geometry()),
                         qPrintable(what + " overlaps the " + describe(other)));
            }
        }
    }

    // Each figure in the largest size, up to the settings', that fits its room as Qt measures
    // the font: no size is passed over that would have fitted.
    void figuresTakeTheLargestSizeThatFits_data()
    {
        QTest::addColumn<FixtureTree::Entries>("kernelFiles");
        QTest::addColumn<int>("panelFontSize");
        // Seven sizes with two sets of figures make 14 rows, from sizes small enough to be kept to
        // ones that must shrink.
        for (int size : {6, 9, 11, 14, 17, 22, 30}) {
            QTest::addRow("widest figures, %d points", size) << widestFigures << size;
            QTest::addRow("handset figures, %d points", size) << handsetFigures << size;
        }
    }
    void figuresTakeTheLargestSizeThatFits()
    {
        QFETCH(FixtureTree::Entries, kernelFiles);
        QFETCH(int, panelFontSize);
        FixtureTree tree(kernelFiles);
        KestrelFolder folder;
        folder.settings->panelFontSize = panelFontSize;
        InfoPanel panel(*folder.settings);
        panel.setMemInfo();
        panel.updateCpu();
        // Each label with the height of its room in pixels. The width is asked of the label, but
        // these heights are written out here and have to follow a change of the panel's layout.
        const QList<QPair<FigureLabel *, int>> rooms = {{panel.clockLabel, 15},
                                                        {panel.cpuLabel, 19},
                                                        {panel.ramLabel, 16},
                                                        {panel.swapLabel, 18}};
        for (const auto &[label, roomHeight] : rooms) {
            // Works out the fit anew from the application's font, so that the label's own choice
            // is not checked against itself.
            const auto fits = [&](int size) {
                QFont font = QApplication::font();
                font.setPointSize(size);
                const QFontMetrics metrics(font);
                return metrics.horizontalAdvance(label->text()) <= label->width() &&
                       metrics.height() <= roomHeight;
            };
            const int shown = label->pointSize();
            // Size 1 is the floor and is accepted even where the text does not fit.
            QVERIFY2(shown == 1 || fits(shown), qPrintable(describe(label)));
            // Tries every larger size and not just the next: with a setting of 14 and 9 shown, 10
            // to 14 must all fail. When the setting itself is shown there is nothing to try.
            for (int larger = shown + 1; larger <= panelFontSize; ++larger)
                QVERIFY2(!fits(larger), qPrintable(describe(label) + " would fit at " +
                                                   QString::number(larger) + " points"));
        }
    }

    void figuresKeepTheChosenSizeWhereTheyFit()
    {
        FixtureTree tree(handsetFigures);
        KestrelFolder folder;
        folder.settings->panelFontSize = 7;
        InfoPanel panel(*folder.settings);
        panel.setMemInfo();
        panel.updateCpu();
        // The short figures have room to spare at 7 points, and the labels must not grow to fill
        // it.
        for (const FigureLabel *label :
             {panel.clockLabel, panel.cpuLabel, panel.ramLabel, panel.swapLabel})
            QCOMPARE(label->pointSize(), 7);
    }

    // A figure shows the very pixels of its text drawn centred in the font of its size.
    void figuresLookAsTheFontDrawsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::newRow("clock") << "312MHz" << 13;
        QTest::newRow("load") << "100%" << 14;
        QTest::newRow("memory, narrowed") << "20436.6Mb" << 30;
        QTest::newRow("small") << "0.0Mb" << 7;
        QTest::newRow("large") << "9%" << 30;
    }
    void figuresLookAsTheFontDrawsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        // Handed to the label, so it is declared first and outlives it.
        ResizedFaces faces(QApplication::font());
        FigureLabel label(faces, 53, 60);
        label.setText(text, points);
        // Fixed colours make the label comparable with the black on white painted below, whatever
        // the palette of the platform.
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);

        // Both pictures use one size, format and background, so a difference can only come from
        // the text.
        QImage expected(label.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        // Takes the font after the label has settled on it, so a figure narrowed to its room is
        // compared in its reduced size.
        painter.setFont(label.shownFont());
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(), label.size()), Qt::AlignCenter | Qt::TextSingleLine, text);
        // The painter has to finish before the picture is compared.
        painter.end();
        QImage shown(label.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        label.render(&shown);
        QImage blank(label.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        // Without this check a font that draws nothing would let an empty label pass.
        QVERIFY(expected != blank);
        QCOMPARE(shown, expected);
    }
};

// Widgets and fonts need a full QApplication.
HANDSET_TEST_MAIN(QApplication, TestInfoPanel)
#include "test_infopanel.moc"
