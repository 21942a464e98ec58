#pragma once

#include "imaging/PreviewSource.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QListView>
#include <QUrl>

class PreviewCache;
class ScanThumbnails;

// The scan previews written so far, one cell each in list order: a growing list appends rows, any other
// change starts over. A cell's picture is read through the preview cache (thumbnail size) when the cell
// is drawn (`ScanThumbnails`), and let go when the cell leaves the view: a read that had not come back
// is cancelled.
//
// Thread contract: main thread.
class ScanPreviewModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ScanPreviewModel(PreviewCache &cache, QObject *parent = nullptr);
    ~ScanPreviewModel() override;

    void setPreviews(const QList<QUrl> &previews);
    const QList<QUrl> &previews() const { return m_previews; }

    // What a scan preview is read as: the file is both the original and the scan-time preview, of no
    // known date, size or fingerprint.
    static PreviewSource source(const QUrl &preview);

    // The cell's picture once read (or in memory); starts the read the first time it is asked for.
    std::optional<QImage> picture(int row);
    // Lets go of the rows for which `keep` is false: their reads are cancelled.
    void cancelReads(const std::function<bool(int row)> &keep);
    // Rows whose read is running.
    QList<int> reading() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void cancelAll();

    ScanThumbnails *m_thumbnails;
    QList<QUrl> m_previews;
};

// The grid of scan previews: cells at least 130 wide and 100 high, 8 apart, as many columns as fit, black
// at 0.55 under the fitted picture. It scrolls by itself.
class ScanPreviewGrid : public QListView {
    Q_OBJECT

public:
    static constexpr int minimumCellWidth = 130;
    static constexpr int cellHeight = 100;
    static constexpr int spacing = 8;

    explicit ScanPreviewGrid(PreviewCache &cache, QWidget *parent = nullptr);

    ScanPreviewModel &previews() const { return *m_model; }
    // The width of a cell at the current width.
    int cellWidth() const;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitCells();
    void cancelHidden();

    ScanPreviewModel *m_model;
};
