#pragma once

#include "imaging/PreviewSource.h"
#include "imaging/Ticket.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class PreviewCache;
class QPainter;

// Thumbnails read straight from the preview caches, without the gallery's scheduler, for views outside the
// grid: the cells of a list (the scan progress strip, the fill sheet, the comparison's photo picker) and
// the `ScanThumbnail` widget. Keyed by preview source: asking for a source answers its picture once read,
// or at once from the thumbnail memory cache; otherwise it starts the source's one read and answers
// nothing until `loaded` tells it arrived. Sources a view no longer shows are let go: their reads are
// cancelled and their pictures dropped, so a late picture never lands on a cell that moved on.
//
// Thread contract: main thread, like the cache; `loaded` comes on the main thread, never from inside
// `picture`.
class ScanThumbnails : public QObject {
    Q_OBJECT

public:
    explicit ScanThumbnails(PreviewCache &cache, QObject *parent = nullptr);
    ~ScanThumbnails() override;

    std::optional<QImage> picture(const PreviewSource &source);
    // Lets go of every source for which `keep` is false.
    void keepOnly(const std::function<bool(const PreviewSource &source)> &keep);
    // The sources whose read is running.
    QList<PreviewSource> reading() const;

signals:
    void loaded(const PreviewSource &source);

private:
    PreviewCache &m_cache;
    QHash<PreviewSource, QImage> m_pictures;
    QHash<PreviewSource, Ticket> m_reads;
};

// The look of a scan thumbnail: black at 55 % with the picture fitted whole and centred over it.
void paintScanThumbnail(QPainter &painter, const QRect &cell, const std::optional<QImage> &picture);
