#pragma once

#include "shell/TurnUpdate.h"

#include <QWidget>

#include <functional>
#include <optional>

class ActionButton;
class ComparisonState;
class LinesLabel;
class QLabel;

// What a comparison that reviews a flagged photo shows under its panes: the reason the photo awaits review
// (its proposal's reason, or "由摄影师送复核"), then, with two candidates or more, "上一候选", "i/n" and
// "下一候选"; "保留左图" and "排除左图" for the photo under review; "保留右图" while the candidate shown is
// not kept; "交换保留" when the two may swap; "撤销"; and the walk on through the review queue: "下一待复核"
// while a photo under review follows the reference in the queue, else "结束复核". That last one is the
// block's default action (`pressDefault`, which the sheet calls on Return): it shows the next photo in
// place of this one, or `close`s the sheet when there is none (or it can no longer be compared).
//
// Every decision is one `Desk` edit through the state; the block keeps nothing and is redrawn from the
// state and `Desk` by `refresh`.
//
// Thread contract: main thread.
class ReviewBlock : public QWidget {
    Q_OBJECT

public:
    ReviewBlock(ComparisonState &state, std::function<void()> close, QWidget *parent = nullptr);

    void refresh();
    // The default action: the next photo to review, or closing.
    void pressDefault();

    LinesLabel *reasonLabel() const { return m_reason; }
    ActionButton *previousButton() const { return m_previous; }
    QLabel *counter() const { return m_counter; }
    ActionButton *nextButton() const { return m_next; }
    ActionButton *keepLeftButton() const { return m_keepLeft; }
    ActionButton *excludeLeftButton() const { return m_excludeLeft; }
    ActionButton *keepRightButton() const { return m_keepRight; }
    ActionButton *swapButton() const { return m_swap; }
    ActionButton *undoButton() const { return m_undo; }
    ActionButton *walkButton() const { return m_walk; }

private:
    std::optional<QString> nextPhoto() const;

    ComparisonState &m_state;
    std::function<void()> m_close;
    // "撤销" follows the undo stack on the turn after each edit: an undo empties it after announcing the job.
    TurnUpdate m_update;
    LinesLabel *m_reason;
    ActionButton *m_previous;
    QLabel *m_counter;
    ActionButton *m_next;
    ActionButton *m_keepLeft;
    ActionButton *m_excludeLeft;
    ActionButton *m_keepRight;
    ActionButton *m_swap;
    ActionButton *m_undo;
    ActionButton *m_walk;
};
