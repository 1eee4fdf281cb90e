#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

// The windows on the handset screen, bottom to top, as the user sees them: the windows shown
// before this came lie below the ones it saw shown, the latest shown on top. Tells when one
// of them paints.
class ScreenWindows : public QObject
{
    Q_OBJECT
public:
    explicit ScreenWindows(QApplication *app, QObject *parent);

    QList<QWidget *> windows() const;
    // The topmost window, or null.
    QWidget *top() const;

Q_SIGNALS:
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> shownOrder;
};
