#pragma once

#include <QPointer>
#include <QWidget>

class ZSoftKey;

// A full-screen window of the handset: a title bar on top (the window title), the content
// widget in the middle and the soft-key bar at the bottom, 320 by 240 at the handset screen's
// place. The soft keys (0x1033 left, 0x1034 right) work from anywhere in the window: they go
// to the window's soft-key bar, whichever widget has the focus.
class ZKbMainWidget : public QWidget
{
    Q_OBJECT
public:
    // headerType 3 is the title bar; flags bit 2 makes the window application-modal.
    explicit ZKbMainWidget(int headerType = 3, QWidget *parent = nullptr,
                           const char *name = nullptr, int flags = 0);
    ~ZKbMainWidget() override;

    void setMainWidgetTitle(const QString &title);
    // The application title: what the application shows as the title of this window, in its
    // title bar. It is the window's title, so a later setMainWidgetTitle replaces it.
    void setAppTitle(const QString &title);
    void setContentWidget(QWidget *content);
    QWidget *getContentWidget() const { return content; }
    void setSoftKey(ZSoftKey *softKey);
    // The soft-key bar of the window: the one installed, else a ZSoftKey placed anywhere in
    // the window, which is then taken into the bar's place.
    ZSoftKey *getSoftKey();
    void setCSTWidget(QWidget *cst);
    QWidget *getCSTWidget() const { return cst; }
    // fullScreen hides the title bar; hideSoftKeys the soft-key bar too, so the content (or
    // the window's own painting) covers the whole screen.
    void setFullScreenMode(bool fullScreen, bool hideSoftKeys = false);
    bool isFullScreenMode() const { return fullScreen; }

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void arrange();
    void adoptSoftKey();
    void focusFirstChild();

    int headerType;
    bool fullScreen = false;
    bool softKeysHidden = false;
    QWidget *titleBar;
    QPointer<QWidget> content;
    QPointer<QWidget> cst;
};
