#pragma once

#include "widgets/zkbmainwidget.h"

// The viewer's one screen: the document's name as the title, its text (scrolled with Up and
// Down), its picture (made smaller to fit the screen) or a message; Back (the right soft key)
// and the red key close it.
class ViewerWindow : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit ViewerWindow(const QString &handsetPath, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
