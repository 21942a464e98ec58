/*
 * Shows one source's picture, taken from its own loader at once or when `loaded` reports it, and
 * repaints on each change.
 */
#include "gallery/ScanThumbnail.h"

#include <QPainter>

ScanThumbnail::ScanThumbnail(PreviewCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_loader(new ScanThumbnails(cache, this))
{
    setFixedHeight(pictureHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_loader, &ScanThumbnails::loaded, this, [this](const PreviewSource &source) {
        if (source != m_source)
            return;
        m_picture = m_loader->picture(source);
        update();
    });
}

void ScanThumbnail::setSource(const std::optional<PreviewSource> &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // An empty `source` equals no `PreviewSource`, so clearing the widget drops every picture and
    // cancels every read.
    m_loader->keepOnly([&](const PreviewSource &kept) { return kept == source; });
    m_picture = source ? m_loader->picture(*source) : std::nullopt;
    update();
}

QSize ScanThumbnail::sizeHint() const
{
    // Suggests a 3:2 cell, 100 * 3 / 2 = 150 wide.
    return { pictureHeight * 3 / 2, pictureHeight };
}

void ScanThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintScanThumbnail(painter, rect(), m_picture);
}
