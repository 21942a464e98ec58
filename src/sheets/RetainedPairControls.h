#pragma once

#include "sheets/RetainedPairNavigation.h"
#include "shell/TurnUpdate.h"

#include <QWidget>

class Desk;
class QLabel;
class QPushButton;

// The paging of the similar-frame check in a pair's comparison, in the window's ordinary button look:
// "上一对" (off on the first pair), "第 i / n 对", "下一对" (off on the last), and "撤销" of the last review
// edit (off while the workspace is busy or nothing is left to undo). It follows `Desk`'s busy state and
// its edits by itself, on the turn after each (an undo empties the stack after announcing the job); the
// navigation is the page's own and never changes.
//
// Thread contract: main thread.
class RetainedPairControls : public QWidget {
    Q_OBJECT

public:
    RetainedPairControls(Desk &desk, RetainedPairNavigation navigation, QWidget *parent = nullptr);

    QPushButton *previousButton() const { return m_previous; }
    QLabel *counter() const { return m_counter; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *undoButton() const { return m_undo; }

private:
    void refresh();

    Desk &m_desk;
    RetainedPairNavigation m_navigation;
    TurnUpdate m_update;
    QPushButton *m_previous;
    QLabel *m_counter;
    QPushButton *m_next;
    QPushButton *m_undo;
};

// Whether the last review edit can be undone now: something to undo and the workspace not busy.
bool canUndoReviewEdit(const Desk &desk);
