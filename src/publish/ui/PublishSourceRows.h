#pragma once

#include "publish/PublishPipeline.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

// The rows of the studio's source list: one row per source, in list order, and one column per part of
// the row that acts, so that each is a cell of its own with its accessible name: the row's content (a
// click picks the source for the preview) and its remove button. The active row is the source the
// preview shows.
//
// Thread contract: main thread.
class PublishSourceRows : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { content, remove, columnCount_ };
    enum Role {
        SymbolRole = Qt::UserRole, // the content's symbol: "person.crop.square" with face boxes, else "photo"
        ActiveRole, // bool: the row is the active one
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setSources(const QList<PublishSource> &sources);
    // The path of the active source; none for no active row.
    void setActive(const std::optional<QString> &path);

    const PublishSource &source(int row) const { return m_sources[row]; }
    bool isActive(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int rowOf(const std::optional<QString> &path) const;

    QList<PublishSource> m_sources;
    std::optional<QString> m_active;
};

// The texts of a row.
namespace PublishSourceText {

inline const QString removeHelp = QStringLiteral("从本次发布中移除");
// The file name shown: the last component of the source's path.
QString name(const PublishSource &source);
// The accessible name of the remove button: "移除 " and the file name.
QString removeName(const PublishSource &source);

} // namespace PublishSourceText
