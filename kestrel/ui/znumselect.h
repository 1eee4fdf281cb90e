#pragma once

#include "dialogs/zpopup.h"

class ZLabel;
class ZLanguage;
class ZSliderModule;

// A pop-up that picks a whole number from -10 to 10 on a slider, its label reading the prefix,
// a blank and the value. A value set from outside that range shows until the slider moves.
class ZNumSelect : public ZPopup
{
    Q_OBJECT
public:
    ZNumSelect(QWidget *parent, const QString &prefix, const ZLanguage &language);

    void setValue(int v);
    int value() const { return chosen; }

public Q_SLOTS:
    void valueChanged(int v);

private:
    ZSliderModule *slider;
    ZLabel *label;
    QString prefix;
    int chosen = 0;
};
