#pragma once

#include <QFont>
#include <QRawFont>
#include <QWidget>

#include <map>

// The face of a font at any size, each size made once from the face already loaded: a new
// size costs no font configuration lookup (a QFont of each size costs one, milliseconds at
// start), and measures and draws as the font of that size does.
class ResizedFaces
{
public:
    explicit ResizedFaces(const QFont &font);
    const QFont &font() const { return source; }
    // The face at pixelSize; invalid when the font has no face of its own.
    QRawFont at(int pixelSize);

private:
    QFont source;
    QRawFont base;
    std::map<int, QRawFont> sizes;
};

// A figure of the load panel: one line, centred, in the largest size up to the one asked for
// at which it fits its room (the label's width, and the height up to what lies below it); 1
// point when none does. The label is as high as the line.
class FigureLabel : public QWidget
{
    Q_OBJECT
public:
    FigureLabel(ResizedFaces &faces, int width, int roomHeight, QWidget *parent = nullptr);

    QString text() const { return shown; }
    void setText(const QString &text, int largestPointSize);
    int pointSize() const { return points; }
    // The font of the faces at the size shown.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRawFont faceAt(int pointSize);
    QFont fontAt(int pointSize) const;
    bool fits(int pointSize);

    ResizedFaces &faces;
    const int roomHeight;
    QString shown;
    int points = 0;
    QRawFont face;
};
