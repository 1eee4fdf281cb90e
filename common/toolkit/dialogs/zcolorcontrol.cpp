/*
 * Paints a focusable form row with a title, a caption and a colour swatch, and lets the user edit
 * the colour in a pop-up. The select key leads to edit(), which builds the pop-up from a preview
 * bar and three sliders and waits in its nested loop. While it is open the sliders change just the
 * preview; setColor() runs after exec() returns 1, so Cancel leaves the row as it was. sizeHint()
 * and paintEvent() both take the title's height from titleLineHeight(), which keeps the room asked
 * for and the drawing in step.
 */
#include "dialogs/zcolorcontrol.h"

#include "dialogs/zpopup.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zlabel.h"
#include "widgets/zslidermodule.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

static constexpr int TitleLine = 18;
static constexpr int ValueLine = 26;
static constexpr int SwatchWidth = 44;
static constexpr int ChannelStep = 5;

namespace
{

// The colour being edited, as a bar across the editor.
class Swatch : public QWidget
{
public:
    explicit Swatch(const QColor &color) : colour(color) { setFixedHeight(20); }
    void setColor(const QColor &color)
    {
        colour = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ZLook::drawColorSwatch(p, rect().adjusted(ZLook::Margin, 1, -ZLook::Margin, -1), colour);
    }

private:
    QColor colour;
};

} // namespace

ZColorControl::ZColorControl(const QColor &color, const QString &title, int titlePosition,
                             QWidget *parent, const char *name, int /*flags*/, int /*widgetClass*/)
    : QWidget(parent), colour(color), titleText(title), titlePosition(titlePosition)
{
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZColorControl::setColor(const QColor &color)
{
    colour = color;
    update();
}

void ZColorControl::setCaption(const QString &caption)
{
    captionText = caption;
    updateGeometry();
    update();
}

int ZColorControl::titleLineHeight() const
{
    // Zero for a title at the left or an empty one, so the row is 26 pixels high, or 18 + 26 = 44
    // with a title above.
    return titlePosition == 0 && !titleText.isEmpty() ? TitleLine : 0;
}

QSize ZColorControl::sizeHint() const
{
    // A form item spans the screen; the layout narrows it to the room there is.
    return QSize(ZLook::ScreenWidth, titleLineHeight() + ValueLine);
}

void ZColorControl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == HandsetKey::Return) {
        edit();
        return;
    }
    // An ignored key goes on to the parent widget, so the form around the row can still act on it.
    event->ignore();
}

void ZColorControl::edit()
{
    ZPopup editor(ZPopup::Normal, this);
    editor.setTitle(captionText.isEmpty() ? titleText : captionText);
    editor.setSoftkeyText(tr("TXT_RID_SOFTKEY_OK"), tr("TXT_RID_SOFTKEY_CANCEL"));
    auto *swatch = new Swatch(colour);
    editor.insertChild(swatch);
    const QString names[3] = {tr("R"), tr("G"), tr("B")};
    const int values[3] = {colour.red(), colour.green(), colour.blue()};
    ZSliderModule *sliders[3];
    for (int i = 0; i < 3; ++i) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(ZLook::Margin, 0, 0, 0);
        auto *label = new ZLabel(names[i]);
        label->setFixedWidth(16);
        line->addWidget(label);
        sliders[i] = new ZSliderModule(0, 255, ChannelStep, values[i], 1);
        line->addWidget(sliders[i], 1);
        editor.insertChild(row);
    }
    const auto edited = [&sliders] {
        // This QColor constructor sets alpha to 255, so the edited colour is opaque.
        return QColor(sliders[0]->value(), sliders[1]->value(), sliders[2]->value());
    };
    // The lambda refers to locals of edit(), which stay in place while exec() runs. With swatch as
    // the context, the connection ends when the swatch is destroyed.
    for (ZSliderModule *slider : sliders)
        connect(slider, &ZSliderModule::valueChanged, swatch, [&] { swatch->setColor(edited()); });
    // Closing only hides the pop-up, so its sliders can still be read here.
    if (editor.exec() == 1)
        setColor(edited());
}

void ZColorControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool lit = hasFocus();
    if (lit)
        ZLook::drawHighlight(p, rect());
    p.setFont(font());
    const QFontMetrics fm(font());
    QRect row = rect().adjusted(ZLook::Margin, titleLineHeight(), -ZLook::Margin, 0);
    if (titleLineHeight()) {
        p.setPen(lit ? ZLook::accentText() : ZLook::dimText());
        ZLook::drawElidedText(p, QRect(row.left(), 0, row.width(), TitleLine), titleText);
    } else if (titlePosition != 0 && !titleText.isEmpty()) {
        p.setPen(lit ? ZLook::accentText() : ZLook::text());
        // A title at the left gets at most a third of the row: in a row 210 wide, a title of 90 is
        // cut to 70, which keeps room for the caption.
        const int titleWidth = qMin(row.width() / 3, fm.horizontalAdvance(titleText));
        ZLook::drawElidedText(p, QRect(row.left(), row.top(), titleWidth, row.height()), titleText);
        row.setLeft(row.left() + titleWidth + ZLook::Margin);
    }
    // QRect::right() is the last pixel inside, hence the + 1: with right() at 99 the swatch covers
    // 56 to 99, exactly 44 pixels.
    const QRect swatch(row.right() - SwatchWidth + 1, row.top() + 4, SwatchWidth, row.height() - 8);
    p.setPen(lit ? ZLook::accentText() : ZLook::text());
    ZLook::drawElidedText(
        p, QRect(row.left(), row.top(), swatch.left() - row.left() - ZLook::Margin, row.height()),
        captionText);
    ZLook::drawColorSwatch(p, swatch, colour);
}
