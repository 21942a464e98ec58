#pragma once

#include "pages/ReviewHeaderItems.h"
#include "shell/RevealItem.h"

#include <QWidget>

class ActionButton;
class LinesLabel;
class MainView;

// The header line of the review page for the open job (`ReviewHeaderItems`): the analysed photos, the
// quantity and how many are kept, unreadable files in coral, the distance to the target (a button that
// opens the fill sheet, or gold text), the button of the last rescreen's changes; at the trailing edge the
// place of the note menu, and after a delivery of this window the retry of its failed files and the button
// that shows its folder. Where the line is short of room the delivery's buttons show their symbols alone
// (their labels as tooltips), and then the texts elide: the header never widens the window. It keeps the
// height of a line with a button whatever it shows, so that the page below does not jump.
//
// Thread contract: main thread. It shows what the workspace holds when told (`refresh`); its buttons set a
// value of the view, retry the delivery on the next turn of the event loop, or reveal the folder.
class ReviewHeader : public QWidget {
    Q_OBJECT

public:
    ReviewHeader(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    // The items shown now; the default value without a job.
    const ReviewHeaderItems &items() const { return m_items; }
    // Where the note menu (`NoteResultMenu`) stands, shown while the job's note is read and not blank.
    QWidget *noteMenuPlace() const { return m_noteMenu; }

    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void retry();
    void fitTexts();

    MainView &m_view;
    RevealItem m_reveal;
    ReviewHeaderItems m_items;
    QWidget *m_analysed;
    LinesLabel *m_analysedText;
    LinesLabel *m_dot;
    LinesLabel *m_quantity;
    LinesLabel *m_unreadable;
    ActionButton *m_fill;
    LinesLabel *m_notice;
    ActionButton *m_changes;
    QWidget *m_noteMenu;
    ActionButton *m_retry;
    ActionButton *m_revealButton;
};
