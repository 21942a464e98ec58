#pragma once

#include "library/ProjectSummary.h"
#include "shell/RevealItem.h"

#include <QList>
#include <QWidget>

class MainView;
class ProjectRows;
class QToolButton;

// The start page's recent projects after the latest one: "最近项目", a button to the whole library that
// counts every project, and the projects' rows, as tall as they are. The rows open a project, ask to
// remove it or show its folder, as in the library.
//
// Thread contract: main thread, as every widget.
class RecentProjects : public QWidget {
    Q_OBJECT

public:
    RecentProjects(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    // Shows these rows; `total` is the number of all projects.
    void setProjects(const QList<ProjectSummary> &recent, qsizetype total);

    QToolButton *viewAll() const { return m_viewAll; }
    ProjectRows *rows() const { return m_rows; }

private:
    MainView &m_view;
    QToolButton *m_viewAll;
    ProjectRows *m_rows;
};
