#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ZKbMainWidget;

// Shows the pages one at a time, each a handset screen of its own. The right soft key of every
// page steps to the next one (and ends the gallery after the last); the left key is the page's.
class Gallery : public QObject
{
    Q_OBJECT
public:
    using Builder = std::function<ZKbMainWidget *()>;

    void addPage(const Builder &build) { pages.append(build); }
    void start();

public Q_SLOTS:
    void next();

private:
    QList<Builder> pages;
    int index = -1;
    ZKbMainWidget *shown = nullptr;
};

// Page files register their pages here, one function each.
void addToolkitPages(Gallery &gallery);
void addPopupPages(Gallery &gallery);
