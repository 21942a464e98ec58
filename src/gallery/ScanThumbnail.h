#pragma once

#include "gallery/ScanThumbnails.h"

#include <QWidget>

#include <optional>

class PreviewCache;

// One thumbnail read straight from the preview caches, 100 high and as wide as its container gives it:
// dark until its source's picture is there, shown at once when the memory cache holds it. A new source
// lets the old one go; a picture of an earlier source never shows.
//
// Thread contract: main thread.
class ScanThumbnail : public QWidget {
    Q_OBJECT

public:
    static constexpr int pictureHeight = 100;

    explicit ScanThumbnail(PreviewCache &cache, QWidget *parent = nullptr);

    const std::optional<PreviewSource> &source() const { return m_source; }
    void setSource(const std::optional<PreviewSource> &source);
    // What it shows now.
    const std::optional<QImage> &picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScanThumbnails *m_loader;
    std::optional<PreviewSource> m_source;
    std::optional<QImage> m_picture;
};
