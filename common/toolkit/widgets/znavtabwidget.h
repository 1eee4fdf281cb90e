#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QStackedWidget;

// Pages behind a row of tab icons, the current tab marked. Pages are numbered from 0 in the
// order they were added. Left and Right keys that the page leaves unhandled step to the
// previous and next page, wrapping at the ends; a held key stops at the first or last page
// while stopNextWhenKeyRepeat is on.
class ZNavTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZNavTabWidget(QWidget *parent = nullptr, const char *name = nullptr,
                           int widgetClass = 53);

    int addTab(QWidget *page, const QPixmap &icon, const QString &label = QString());
    int count() const;
    int currentPageIndex() const;
    QWidget *currentPage() const;
    QWidget *page(int index) const;
    void setCurrentPage(int index);
    void stopNextWhenKeyRepeat(bool stop) { stopOnRepeat = stop; }

Q_SIGNALS:
    void currentChanged(QWidget *page);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Tab {
        QPixmap icon;
        QString label;
    };
    QRect tabRect(int index) const;
    void focusPage(QWidget *page);

    QList<Tab> tabs;
    QStackedWidget *stack;
    bool stopOnRepeat = true;
};
