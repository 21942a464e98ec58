#pragma once

#include "library/ProjectSummary.h"
#include "pages/ProjectRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QUuid>

#include <optional>

// The project rows of a list: one row per project, one column per control of the row, so that each
// control is a cell of its own with its accessible name (`Qt::AccessibleTextRole`): the row's content,
// its open button and its remove button. The buttons' cells are disabled while work runs.
//
// A new list of the same projects in the same order changes the rows in place (the view keeps its
// current cell and scroll position); any other list resets the model.
//
// Thread contract: main thread.
class ProjectRowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { content, open, remove, columnCount_ };

    using QAbstractTableModel::QAbstractTableModel;

    void setProjects(
        const QList<ProjectSummary> &projects, const std::optional<QUuid> &runningProject, bool busy);

    const ProjectSummary &summary(int row) const { return m_projects[row]; }
    const ProjectRow &projectRow(int row) const { return m_rows[row]; }
    bool busy() const { return m_busy; }
    // The row of a project; -1 when it is not listed.
    int rowOf(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ProjectSummary> m_projects;
    QList<ProjectRow> m_rows;
    bool m_busy = false;
};
