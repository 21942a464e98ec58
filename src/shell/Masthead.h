#pragma once

#include "shell/TurnUpdate.h"

#include <QWidget>

class ActionButton;
class MainView;
class QAction;
class QLabel;
class QToolButton;

// The toolbar row at the top of the work area: back and forward, home, the title of what is open, then
// at the right the projects button, the folder import, the three actions of a scanned project (rescreen,
// in-place XMP sync, export) and the help menu. It keeps no state: it re-reads the workspace and the view
// when they announce a change, and each action calls the workspace or sets a value of the view. A new
// route, busy text or job shows at once; changes of the gallery and the selection, which come in bursts,
// once on the next turn of the event loop.
//
// A shortcut belongs to its item: a hidden or disabled item's shortcut does nothing (the home page's
// import tile answers Ctrl+N there).
//
// The title of what is open comes first: where the row is too narrow for it, the text buttons show their
// symbols alone, their labels as tooltips, the least used giving way first (XMP sync, rescreen, projects,
// import, home, then export); the title is elided only when even that leaves it too little room.
//
// Thread contract: main thread.
class Masthead : public QWidget {
    Q_OBJECT

public:
    explicit Masthead(MainView &view);

    // The buttons in the order they give their labels up for the title.
    QList<ActionButton *> givingWay() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fitTitle();
    void fillHelpMenu();

    MainView &m_view;
    ActionButton *m_back;
    ActionButton *m_forward;
    ActionButton *m_home;
    QLabel *m_title;
    QLabel *m_subtitle;
    ActionButton *m_projects;
    ActionButton *m_import;
    ActionButton *m_rescreen;
    ActionButton *m_syncXMP;
    ActionButton *m_export;
    QToolButton *m_help;
    QAction *m_update;
    TurnUpdate m_later;
};
