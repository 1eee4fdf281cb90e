/*
 * Assembles a list window with a yes/no question parented to it, and shows the two on request.
 * Building and showing are separate steps, so a process can construct the scene first and show it
 * later.
 */
#pragma once

#include "dialogs/zmessagedlg.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistbox.h"
#include "widgets/zsoftkey.h"

#include <memory>

// A file list with a question over it, the same in every process that builds it.
struct QuestionScene {
    QuestionScene()
        : window(new ZKbMainWidget(3, nullptr, "ZMainWidget")),
          question(new ZMessageDlg(QStringLiteral("Exit"), QStringLiteral("You are sure?"),
                                   ZMessageDlg::YesNo, 0, window.get()))
    {
        window->setMainWidgetTitle(QStringLiteral("Files"));
        auto *list = new ZListBox(QStringLiteral("%M"), window.get());
        for (const char *name : {"Documents", "Music", "notes.txt", "photo.jpg", "song.mp3"}) {
            auto *row = new ZListBoxItem(list);
            row->appendSubItem(0, QString::fromLatin1(name));
            list->insertItem(row);
        }
        window->setContentWidget(list);
        auto *keys = new ZSoftKey("CST_2", window.get(), window.get());
        // Only labels are set; the scene connects no slot to either key.
        keys->setText(ZSoftKey::Left, QStringLiteral("Options"));
        keys->setText(ZSoftKey::Right, QStringLiteral("Back"));
        window->setSoftKey(keys);
    }

    void show()
    {
        window->show();
        question->show();
    }

    // Declared before question because members initialise in declaration order and the dialog
    // takes window.get() as its parent.
    std::unique_ptr<ZKbMainWidget> window;
    ZMessageDlg *question; // owned by the window
};
