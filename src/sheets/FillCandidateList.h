#pragma once

#include "imaging/PreviewSource.h"
#include "model/Photo.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QSet>
#include <QString>

#include <optional>

class PreviewCache;
class ScanThumbnails;

// One alternate the fill sheet offers: the photo, its proposal's reason and where its thumbnail comes
// from (none without a project).
struct FillCandidate {
    Photo photo;
    QString reason;
    std::optional<PreviewSource> thumbnail;
};

// The fill sheet's alternates as checkable rows, best first; `picked` holds the ticked ids.
//
// Thread contract: main thread.
class FillCandidateModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { reasonRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setCandidates(const QList<FillCandidate> &candidates);
    const QList<FillCandidate> &candidates() const { return m_candidates; }
    const FillCandidate &candidate(int row) const { return m_candidates[row]; }
    const QSet<QString> &picked() const { return m_picked; }
    // Ticks exactly the first `count` candidates (all when there are fewer).
    void pickFirst(int count);
    void toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void pickedChanged();

private:
    QList<FillCandidate> m_candidates;
    QSet<QString> m_picked;
};

// The list of alternates: each row a check box, the thumbnail (96 × 66), the file name and, in the caption
// font, the reason; a click anywhere on a row, or Space on the current one, ticks or unticks it.
//
// Thread contract: main thread.
class FillCandidateList : public QListView {
    Q_OBJECT

public:
    static constexpr QSize thumbnailSize { 96, 66 };

    FillCandidateList(FillCandidateModel &model, PreviewCache &cache, QWidget *parent = nullptr);

    // The row's check box, in the viewport's coordinates.
    QRect checkRect(int row) const;
    ScanThumbnails &thumbnails() const { return *m_thumbnails; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    FillCandidateModel &m_model;
    ScanThumbnails *m_thumbnails;
};
