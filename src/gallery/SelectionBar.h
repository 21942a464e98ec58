#pragma once

#include "gallery/MenuEntry.h"
#include "shell/TurnUpdate.h"

#include <QList>
#include <QWidget>

class ActionButton;
class MainView;
class MenuButton;
class QLabel;
class RatingControl;

// The batch edits of the marked photos, as menu items that act on every marked id.
//
// Thread contract: main thread; the entries refer to `view`, which must outlive them.
namespace SelectionEdits {

// "标记所选": topics, people groups (portrait projects only), the seven colours, no colour.
QList<MenuEntry> mark(MainView &view);
// "评级所选": 1 to 5 stars, then none.
QList<MenuEntry> rate(MainView &view);
// "更多操作", the four edits folded into one menu: the two menus above as submenus, keep, exclude.
QList<MenuEntry> folded(MainView &view);

} // namespace SelectionEdits

// The selection bar: one row of batch controls for the marked photos, shown only while something is
// marked: the count, stars for all of them (filled with the rating they share), export of the marked
// photos the gallery lists, the comparison, and the four batch edits (`SelectionEdits`) in a row, or
// folded into one "更多操作" menu when the row does not fit the width left for it (decided on resize).
//
// It follows the window's marks and the workspace, once per turn of the event loop, and only while shown.
//
// Thread contract: main thread.
class SelectionBar : public QWidget {
    Q_OBJECT

public:
    explicit SelectionBar(MainView &view, QWidget *parent = nullptr);

    // Reads the marks and the workspace now, rather than on the next turn.
    void refresh();
    // Whether the four edits are folded into "更多操作".
    bool folded() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shown while something is marked.
    void followMarks();
    void fold();

    MainView &m_view;
    QLabel *m_count;
    QWidget *m_ratingGroup;
    RatingControl *m_rating;
    ActionButton *m_export;
    ActionButton *m_compare;
    QWidget *m_edits; // the four edits in their row
    QList<QWidget *> m_editControls;
    MenuButton *m_more;
    TurnUpdate m_update;
};
