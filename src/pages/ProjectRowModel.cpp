/*
 * Holds the summaries and the display rows built from them as two lists that share one row number.
 * setProjects() is where both are written, and it chooses between resetting the model and
 * announcing single rows. The view and the delegate then read through data(), flags() and
 * projectRow(), with the busy flag deciding whether the button cells are enabled.
 */
#include "pages/ProjectRowModel.h"

#include <algorithm>

void ProjectRowModel::setProjects(
    const QList<ProjectSummary> &projects, const std::optional<QUuid> &runningProject, bool busy)
{
    QList<ProjectRow> rows;
    rows.reserve(projects.size());
    for (const ProjectSummary &summary : projects)
        rows.append(::projectRow(summary, runningProject));

    // This form of std::equal compares the lengths too, so an added or removed project counts as a
    // difference, and so does a new order: A, B becoming B, A resets the model.
    const bool sameProjects = std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend(),
        [](const ProjectRow &a, const ProjectRow &b) { return a.id == b.id; });
    if (!sameProjects) {
        beginResetModel();
        m_projects = projects;
        m_rows = rows;
        m_busy = busy;
        endResetModel();
        return;
    }
    // Compared before m_busy is overwritten. The flags of the button cells depend on it, so a
    // change has to be announced for every row, even where the row's data is equal.
    const bool busyChanged = busy != m_busy;
    // Replaced as a whole, even for rows that look the same, because a summary may differ in
    // something its row does not show.
    m_projects = projects;
    m_busy = busy;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row] == m_rows[row] && !busyChanged)
            continue;
        m_rows[row] = rows[row];
        emit dataChanged(index(row, 0), index(row, columnCount_ - 1));
    }
}

int ProjectRowModel::rowOf(const QUuid &id) const
{
    const auto found
        = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const ProjectRow &row) { return row.id == id; });
    return found == m_rows.cend() ? -1 : int(found - m_rows.cbegin());
}

int ProjectRowModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProjectRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ProjectRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ProjectRow &row = m_rows[index.row()];
    switch (index.column()) {
    case content:
        if (role == Qt::DisplayRole)
            return row.name;
        if (role == Qt::AccessibleTextRole)
            return QStringList { row.name, row.detail, row.typeName, row.quantity, row.state }.join(
                QStringLiteral("，"));
        if (role == Qt::ToolTipRole && row.detailKind != ProjectRow::Detail::path)
            return row.detail;
        break;
    case open:
        if (role == Qt::DisplayRole)
            return row.openTitle;
        if (role == Qt::AccessibleTextRole)
            return row.openName;
        break;
    case remove:
        if (role == Qt::AccessibleTextRole)
            return row.removeName;
        if (role == Qt::ToolTipRole)
            return ProjectRowText::removeHelp;
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags ProjectRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEnabled the delegate draws the button dimmed; the content cell stays enabled.
    if (index.column() != content && m_busy)
        return Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
