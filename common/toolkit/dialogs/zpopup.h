#pragma once

#include "application/windowbelow.h"

#include <QPixmap>
#include <QWidget>

class QTimer;
class ZFormContainer;
class ZLabel;
class ZSoftKey;

// A pop-up of the handset: a panel over the dimmed screen with a title (and its icon), an
// instruction text, the widgets inserted into it, and the pop-up's own soft keys at the bottom.
// exec() shows it and runs a nested loop of the application until it is hidden or deleted; it
// returns 1 when the left soft key (yes, OK) closed it and 0 otherwise. A soft key without text
// does nothing; the select key acts as the left soft key unless a widget of the pop-up takes
// it. Pop-ups opened from a running pop-up or dialog run inside it and return first.
class ZPopup : public QWidget
{
    Q_OBJECT
public:
    // A waiting pop-up has no soft keys: it shows its texts until the program hides it.
    enum PopupType { Normal = 0, Waiting = 1 };

    // flags and widgetClass are the handset's widget flags and pop-up skin: a pop-up is always
    // a window of its own, and one look serves all.
    explicit ZPopup(int type = Normal, QWidget *parent = nullptr, const char *name = nullptr,
                    bool modal = true, int flags = 0, int widgetClass = 0);
    ~ZPopup() override;

    int exec();

    QString title() const { return titleText; }
    void setTitle(const QString &title);
    void setTitleIcon(const QPixmap &icon);
    QString instructText() const;
    void setInstructText(const QString &text);

    void setSoftkeyText(const QString &left, const QString &right);
    // The text soft key key (0 left, 1 right) shows.
    QString softkeyText(int key) const;

    // Inserts child into the pop-up below the instruction text, at index among the widgets
    // inserted before; -1 or past the end puts it last.
    void insertChild(QWidget *child, int index = -1);

    void setVisible(bool visible) override;

public Q_SLOTS:
    virtual void accept();
    virtual void reject();

protected:
    void done(int result);
    void setInstructAlignment(Qt::Alignment alignment);
    // Closes the pop-up with result 0 once ms milliseconds have passed since it was shown;
    // 0 never does.
    void setTimeout(int ms);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void leftKey();
    void rightKey();

private:
    bool hasTitleBar() const;
    int iconColumn() const;
    void arrange();
    QRect panelRect() const;

    int type;
    QString titleText;
    QPixmap titleIcon;
    WindowBelow windowBelow{this};
    QPixmap screenBelow;
    ZLabel *instruction;
    ZFormContainer *body;
    ZSoftKey *softKey;
    QTimer *timeout;
    int timeoutMs = 0;
    int resultCode = 0;
};
