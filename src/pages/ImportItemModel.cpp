/*
 * Serves a fixed list of project summaries to a list view as ready-made texts. data chooses the
 * text by role, taking names and paths from the two static helpers and counts from ImportChoices,
 * so the tooltip, the accessible line and the drawn row agree.
 */
#include "pages/ImportItemModel.h"

#include "pages/ImportChoices.h"
#include "workspace/ProjectFolderName.h"

ImportItemModel::ImportItemModel(QList<ProjectSummary> items, QObject *parent)
    : QAbstractListModel(parent)
    , m_items(std::move(items))
{
}

int ImportItemModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ImportItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ProjectSummary &item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return name(item);
    case Qt::ToolTipRole:
    case PathRole:
        return path(item);
    case TypeRole:
        return displayName(item.type);
    case CountRole:
        return ImportChoices::photoCount(item.inputCount, m_locale);
    case Qt::AccessibleTextRole:
        return QStringList { name(item), path(item), displayName(item.type),
            ImportChoices::photoCount(item.inputCount, m_locale) }
            .join(QStringLiteral("，"));
    default:
        return {};
    }
}

QString ImportItemModel::name(const ProjectSummary &item)
{
    return item.projectTitle.value_or(projectFolderName(item.root));
}

QString ImportItemModel::path(const ProjectSummary &item)
{
    const QString path = item.root.adjusted(QUrl::StripTrailingSlash).path();
    // Should stripping leave nothing, the path as it stands is shown instead of a blank line.
    return path.isEmpty() ? item.root.path() : path;
}
