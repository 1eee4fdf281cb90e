/*
 * Scrolls a canvas that is as tall as its content, or as the view where the content is shorter.
 * fitCanvas() is the hub: it runs after a child is added or removed, a layout request, a resize or
 * a show, and sets the canvas size and the thumb. The scroll bars stay invisible but still hold
 * position and range; keys move the vertical one, and its signals repaint the thumb.
 */
#include "widgets/zscrollpanel.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>

namespace
{

constexpr int ScrollStep = 20;

// Sizes itself to what it holds: the layout's rows and the children placed at x, y.
class Canvas : public QWidget
{
public:
    using QWidget::QWidget;

    int contentHeight(int width) const
    {
        int bottom = 0;
        for (const QObject *object : children()) {
            const auto *child = qobject_cast<const QWidget *>(object);
            // Children in the layout are left out, since geometry stretched to the canvas would
            // keep it from shrinking again; the layout's own height stands for them below. A child
            // at y 10 and 20 high has bottom() 29, so 1 is added to get 30.
            if (child && !child->isHidden() && !(layout() && layout()->indexOf(child) >= 0))
                bottom = qMax(bottom, child->geometry().bottom() + 1);
        }
        if (layout())
            bottom =
                qMax(bottom, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                           : layout()->totalSizeHint().height());
        return bottom;
    }
};

// Where the view stands in the content: a slim thumb along the panel's right edge.
class Indicator : public QWidget
{
public:
    explicit Indicator(QScrollArea *area) : QWidget(area), area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A view of 200 over content of 350 has a maximum of 150, and 150 + 200 gives back the
        // full height.
        const QScrollBar *bar = area->verticalScrollBar();
        QPainter p(this);
        ZLook::drawScrollThumb(p, rect(), bar->value(), bar->pageStep(),
                               bar->maximum() + bar->pageStep());
    }

private:
    QScrollArea *area;
};

} // namespace

ZScrollPanel::ZScrollPanel(QWidget *parent, const char *name, int /*flags*/, int /*widgetClass*/)
    : QScrollArea(parent), content(new Canvas), indicator(nullptr)
{
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setWidgetResizable(false);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidget(content);
    content->installEventFilter(this);
    // A child of the panel, not of the canvas, so it does not move with the content.
    indicator = new Indicator(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, indicator,
            qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, indicator,
            qOverload<>(&QWidget::update));
}

void ZScrollPanel::addChild(QWidget *child, int x, int y)
{
    child->setParent(content);
    child->move(x, y);
    // A size the caller has already set is kept.
    if (!child->testAttribute(Qt::WA_Resized))
        child->resize(child->sizeHint());
    child->raise();
    // setParent() hides the child, so it has to be shown again.
    child->show();
    fitCanvas();
}

int ZScrollPanel::contentHeightFor(int width) const
{
    return static_cast<const Canvas *>(content)->contentHeight(width);
}

void ZScrollPanel::fitCanvas()
{
    const int width = viewport()->width();
    const int height = qMax(viewport()->height(), contentHeightFor(width));
    if (content->size() != QSize(width, height))
        content->resize(width, height);
    indicator->setGeometry(ZLook::scrollTrack(rect()));
    indicator->setVisible(height > viewport()->height());
    indicator->raise();
}

bool ZScrollPanel::scrollStep(int direction)
{
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + direction * ScrollStep);
    // setValue() clamps: with a maximum of 150, a step from 140 ends at 150 and counts as a move.
    // The next one does not, and keyPressEvent() then leaves the key to the parent.
    return bar->value() != before;
}

void ZScrollPanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == HandsetKey::Up || key == HandsetKey::Down) &&
        scrollStep(key == HandsetKey::Up ? -1 : 1))
        return;
    event->ignore();
}

void ZScrollPanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitCanvas();
}

void ZScrollPanel::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fitCanvas();
}

bool ZScrollPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == content &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved))
        fitCanvas();
    return QScrollArea::eventFilter(watched, event);
}
