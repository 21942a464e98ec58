#pragma once

#include "shell/RevealItem.h"

#include <QWidget>

class ActionButton;
class Desk;
class LinesLabel;
class MainView;
class ProjectRows;
class QLabel;
class QueueProgress;

// The project library: all projects, or those of the route's shooting type, as project rows under a
// header with the batch start of every unfinished listed project; the queue strip on top while work
// runs. At most 1120 wide, centred; the work area scrolls it. Rows open projects through `Desk`, ask the
// window to confirm a removal and reveal source folders through `reveal`.
//
// Thread contract: main thread.
class LibraryPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 1120;

    LibraryPage(MainView &view, RevealItem reveal);

    QueueProgress *strip() const { return m_strip; }
    QLabel *title() const { return m_title; }
    ActionButton *allProjects() const { return m_allProjects; }
    ActionButton *batch() const { return m_batch; }
    ProjectRows *rows() const { return m_rows; }
    QLabel *empty() const { return m_empty; }

private:
    void refresh();

    MainView &m_view;
    Desk &m_desk;
    RevealItem m_reveal;
    QueueProgress *m_strip;
    QLabel *m_title;
    ActionButton *m_allProjects;
    ActionButton *m_batch;
    ProjectRows *m_rows;
    QLabel *m_empty;
};
