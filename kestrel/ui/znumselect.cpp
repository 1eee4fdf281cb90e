#include "ui/znumselect.h"

#include "core/zlanguage.h"
#include "widgets/zlabel.h"
#include "widgets/zslidermodule.h"

ZNumSelect::ZNumSelect(QWidget *parent, const QString &prefix, const ZLanguage &language)
    : ZPopup(Normal, parent, nullptr, true, 0, 0), prefix(prefix)
{
    slider = new ZSliderModule(-10, 10, 1, 0, 0, this, nullptr, 50);
    label = new ZLabel(this, nullptr, 0, 87);
    // The slider is not connected yet, so the label gets its first text from the direct call in
    // setValue(); the label and slider must exist by now.
    setValue(0);
    insertChild(label, -1);
    insertChild(slider, -1);
    setSoftkeyText(language.ok, language.cancel);
    setTitle(QStringLiteral(" "));
    connect(slider, SIGNAL(valueChanged(int)), this, SLOT(valueChanged(int)));
}

void ZNumSelect::setValue(int v)
{
    valueChanged(v);
    slider->setValue(v);
}

void ZNumSelect::valueChanged(int v)
{
    chosen = v;
    label->setText(prefix + QLatin1Char(' ') + QString::number(v));
}
