/*
 * Serves the sources to the table view as rows and keeps track of which one is active. The active
 * source is held as a path, not as a row number, so `rowOf` and `isActive` find it by comparing
 * paths against the current list. `setSources` replaces the whole list, while `setActive`
 * announces only the rows whose mark can have changed.
 */
#include "publish/ui/PublishSourceRows.h"

#include "model/FilePath.h"

namespace PublishSourceText {

QString name(const PublishSource &source)
{
    return FilePath::lastComponent(source.path);
}

QString removeName(const PublishSource &source)
{
    return QStringLiteral("移除 ") + name(source);
}

} // namespace PublishSourceText

// The reset makes attached views read everything again. `m_active` is left alone, so a source with
// the same path is still marked in the new list, wherever it now stands.
void PublishSourceRows::setSources(const QList<PublishSource> &sources)
{
    beginResetModel();
    m_sources = sources;
    endResetModel();
}

void PublishSourceRows::setActive(const std::optional<QString> &path)
{
    if (path == m_active)
        return;
    // The old row must be looked up before `m_active` is overwritten. Going from row 2 to row 5
    // announces just those two; a path that is absent or not listed gives -1 and is skipped.
    const int before = rowOf(m_active);
    m_active = path;
    for (const int row : { before, rowOf(m_active) }) {
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount_ - 1));
    }
}

int PublishSourceRows::rowOf(const std::optional<QString> &path) const
{
    if (!path)
        return -1;
    // The first match wins if a path were listed twice.
    for (int row = 0; row < m_sources.size(); ++row) {
        if (m_sources[row].path == *path)
            return row;
    }
    return -1;
}

bool PublishSourceRows::isActive(int row) const
{
    // `row` is not checked against the list, so it must be a valid row; `data` checks before it
    // calls.
    return m_active && m_sources[row].path == *m_active;
}

int PublishSourceRows::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_sources.size());
}

int PublishSourceRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant PublishSourceRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sources.size())
        return {};
    const PublishSource &source = m_sources[index.row()];
    // Answered before the columns are told apart, so both cells of a row report the same mark.
    if (role == ActiveRole)
        return isActive(index.row());
    switch (index.column()) {
    case content:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return PublishSourceText::name(source);
        if (role == SymbolRole)
            return source.faces.isEmpty() ? QStringLiteral("photo") : QStringLiteral("person.crop.square");
        break;
    case remove:
        if (role == Qt::AccessibleTextRole)
            return PublishSourceText::removeName(source);
        if (role == Qt::ToolTipRole)
            return PublishSourceText::removeHelp;
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags PublishSourceRows::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
