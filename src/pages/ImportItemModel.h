#pragma once

#include "library/ProjectSummary.h"

#include <QAbstractListModel>
#include <QList>
#include <QLocale>

// The projects an import yields, one row each in the preview's order, for the import confirmation's
// list (a split parent may give hundreds). The display text is the project's name (its title, else its
// folder name); the tooltip and `PathRole` its folder's full path; `TypeRole` the type's display name;
// `CountRole` "{n} 张" with the locale's grouping. The accessible text reads the row as one line.
//
// Thread contract: main thread; the items are fixed when the model is made.
class ImportItemModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, TypeRole, CountRole };

    explicit ImportItemModel(QList<ProjectSummary> items, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The name a row shows for an item.
    static QString name(const ProjectSummary &item);
    // The full path of the item's folder, without a trailing "/".
    static QString path(const ProjectSummary &item);

private:
    QList<ProjectSummary> m_items;
    QLocale m_locale; // the locale when the model was made
};
