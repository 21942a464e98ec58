#pragma once

#include "imaging/PreviewSource.h"
#include "model/GalleryStatus.h"
#include "model/Photo.h"
#include "sheets/ComparisonSync.h"
#include "sheets/PreviewLoad.h"
#include "sheets/ZoomState.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <utility>

class BurstStatusBadge;
class MiddleElidedLabel;
class PreviewCache;
class QLabel;
class ZoomCanvas;

// One pane of the comparison: the title (headline) with the photo's status badge at its right when a
// status is given, the photo on the zoom canvas on black, and the name (callout, monospaced, one line).
//
// The canvas is the zoom view's canvas, steered by the pane: the picture is placed by the centre and scale
// of the pane's `ComparisonSync::Link`, so panes on one sync zoom, pan and magnify as one. Above 1 a drag
// past 3 pixels moves this pane live and, on release, moves the shared centre by −translation ÷ D (within
// 0…1); the wheel zooms about the pointer while it lies on the picture; the overview map (above 1) jumps
// the centre to its point; the pointer is followed while it hovers; the loupe (the sync's switch) shows
// while the pointer lies on the picture.
//
// Loads, both through the preview caches and keyed by the photo's preview source: the fit preview (1280)
// always; the detail (4800) while the loupe is on or the scale is above 1.1, kept once read. Each bitmap is
// held with the source it was read for and shown only for that source: the detail, else the fit preview,
// else "无法读取原片预览" (muted) when the fit read found nothing, else a spinner. A memory hit shows at
// once. A new photo drops nothing of the other pane's.
//
// Thread contract: main thread.
class LargeComparisonPhoto : public QWidget {
    Q_OBJECT

public:
    using Loaded = std::optional<std::pair<PreviewSource, QImage>>;

    struct Content {
        Photo photo;
        QUrl root; // the project's folder: the original is root + the photo's path
        std::optional<QUrl> cachedURL; // the scan-time preview
        QString title;
        QString name;
        std::optional<GalleryStatus> status;
    };

    LargeComparisonPhoto(
        Content content, ComparisonSync::Link link, PreviewCache &cache, QWidget *parent = nullptr);
    ~LargeComparisonPhoto() override;

    const Content &content() const { return m_content; }
    // Another photo (or title, name, status): a new preview source restarts both loads.
    void setContent(Content content);
    const ComparisonSync::Link &link() const { return m_link; }
    void setLink(ComparisonSync::Link link);

    // The preview source of the photo now.
    PreviewSource source() const;
    // What it holds: the fit and detail previews with their sources, and the source whose fit read failed.
    const Loaded &image() const { return m_image; }
    const Loaded &detail() const { return m_detail; }
    const std::optional<PreviewSource> &failed() const { return m_failed; }

    ZoomCanvas *canvas() const { return m_canvas; }
    const ZoomState &state() const { return m_state; }
    QLabel *titleLabel() const { return m_title; }
    MiddleElidedLabel *nameLabel() const { return m_name; }
    BurstStatusBadge *badge() const { return m_badge; }

private:
    void follow();
    void show();
    void connectSync();

    Content m_content;
    ComparisonSync::Link m_link;
    QMetaObject::Connection m_syncConnection;
    PreviewCache &m_cache;
    PreviewLoad m_fitLoad;
    PreviewLoad m_detailLoad;
    Loaded m_image;
    Loaded m_detail;
    std::optional<QImage> m_detailHalf; // of `m_detail`, when the cache made one
    std::optional<PreviewSource> m_failed;
    ZoomState m_state;
    QLabel *m_title;
    BurstStatusBadge *m_badge;
    ZoomCanvas *m_canvas;
    MiddleElidedLabel *m_name;
};
