#pragma once

#include <QWidget>

class ActionButton;
class ComparisonState;
class QLabel;
class RetainedPairControls;

// The row under the panes of an ordinary comparison: stepping through the candidates ("上一张", "i / n"
// or "0 张", "下一张"; inside the similar-frame check its pair paging, `RetainedPairControls`, instead),
// then, while a candidate is shown, the decisions on the two photos as their kept states allow ("只留左张"
// and "只留右张" when both are kept, "两张都留" always, "保留右张" when neither is) and, when the two may
// swap, "替换 · 保留右张" or "替换 · 保留左张". Every decision is one `Desk` edit through the state; the row
// keeps nothing and is redrawn from the state and `Desk` by `refresh`.
//
// Thread contract: main thread.
class ComparisonActionBar : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonActionBar(ComparisonState &state, QWidget *parent = nullptr);

    void refresh();

    ActionButton *previousButton() const { return m_previous; }
    QLabel *counter() const { return m_counter; }
    ActionButton *nextButton() const { return m_next; }
    ActionButton *onlyLeftButton() const { return m_onlyLeft; }
    ActionButton *onlyRightButton() const { return m_onlyRight; }
    ActionButton *bothButton() const { return m_both; }
    ActionButton *keepRightButton() const { return m_keepRight; }
    ActionButton *swapButton() const { return m_swap; }
    // The similar-frame check's paging, null outside it.
    RetainedPairControls *pairControls() const { return m_pairs; }

private:
    ComparisonState &m_state;
    ActionButton *m_previous;
    QLabel *m_counter;
    ActionButton *m_next;
    ActionButton *m_onlyLeft;
    ActionButton *m_onlyRight;
    ActionButton *m_both;
    ActionButton *m_keepRight;
    ActionButton *m_swap;
    RetainedPairControls *m_pairs = nullptr;
};
