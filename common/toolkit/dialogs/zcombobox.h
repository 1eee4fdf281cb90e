#pragma once

#include <QStringList>
#include <QWidget>

// A form row that offers a choice among texts: its title and the current text between arrows.
// Left and Right step to the previous or next text; the select key opens the whole list in a
// pop-up to choose from.
class ZComboBox : public QWidget
{
    Q_OBJECT
public:
    // With titleAbove the title takes a line over the current text; otherwise the two share one.
    explicit ZComboBox(QWidget *parent = nullptr, const char *name = nullptr,
                       bool titleAbove = true);

    QString title() const { return titleText; }
    void setTitle(const QString &title);

    // Inserts text at index; -1 or past the end appends. The first text becomes current, and
    // the current text stays current when texts are inserted before it.
    void insertItem(const QString &text, int index = -1);
    int count() const { return int(items.size()); }
    QString text(int index) const { return items.value(index); }

    // -1 while the box is empty.
    int currentItem() const { return current; }
    void setCurrentItem(int index);
    QString currentText() const { return text(current); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose the text at index.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose();
    void userPicks(int index);

    QString titleText;
    QStringList items;
    int current = -1;
    bool titleAbove;
};
