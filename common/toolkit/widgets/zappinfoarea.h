#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

// The strip above a list that tells where the user is: area 1 (for instance the folder
// shown) and area 2 (for instance counts), each a row of texts. In activity mode 1 the two
// areas take a line each; in mode 0 they share one line, area 2 at the right.
class ZAppInfoArea : public QWidget
{
    Q_OBJECT
public:
    // widgetClass names one of the handset's info-area skins; one look serves them all.
    explicit ZAppInfoArea(QWidget *parent = nullptr, const char *name = nullptr,
                          int widgetClass = 0);

    void setActivityMode(int mode);
    // Puts text into area at position (an index into the area's texts; past the end appends).
    void insertText(int area, int position, const QString &text);
    void removeArea(int area);
    // The area's texts one after the other, as shown.
    QString text(int area) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mode = 0;
    QMap<int, QStringList> areas;
};
