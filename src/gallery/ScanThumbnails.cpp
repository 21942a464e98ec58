#include "gallery/ScanThumbnails.h"

#include "imaging/PreviewCache.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr double groundAlpha = 0.55;

} // namespace

ScanThumbnails::ScanThumbnails(PreviewCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
}

ScanThumbnails::~ScanThumbnails()
{
    keepOnly([](const PreviewSource &) { return false; });
}

std::optional<QImage> ScanThumbnails::picture(const PreviewSource &source)
{
    if (const auto found = m_pictures.constFind(source); found != m_pictures.cend())
        return *found;
    if (std::optional<QImage> cached = m_cache.cached(source, PreviewSize::thumbnail)) {
        m_pictures.insert(source, *cached);
        return cached;
    }
    if (m_reads.contains(source))
        return std::nullopt;
    const Ticket ticket;
    m_reads.insert(source, ticket);
    // Nothing sits in the memory cache, so the answer comes on a later turn of the event loop.
    m_cache.read(source, PreviewSize::thumbnail, ticket,
        [loader = QPointer<ScanThumbnails>(this), source, ticket](std::optional<QImage> picture) {
            if (!loader || ticket.isCancelled())
                return;
            loader->m_reads.remove(source);
            if (!picture)
                return; // the cell stays dark
            loader->m_pictures.insert(source, *picture);
            emit loader->loaded(source);
        });
    return std::nullopt;
}

void ScanThumbnails::keepOnly(const std::function<bool(const PreviewSource &source)> &keep)
{
    // `keep` may lead back here (a view that lays itself out while it answers), so every answer is
    // asked before anything is erased, and no iteration over the tables is open while it runs.
    QList<PreviewSource> dropped;
    for (const PreviewSource &source : m_pictures.keys() + m_reads.keys()) {
        if (!keep(source))
            dropped.append(source);
    }
    for (const PreviewSource &source : std::as_const(dropped)) {
        m_pictures.remove(source);
        if (m_reads.contains(source))
            m_reads.take(source).cancel();
    }
}

QList<PreviewSource> ScanThumbnails::reading() const
{
    return m_reads.keys();
}

void paintScanThumbnail(QPainter &painter, const QRect &cell, const std::optional<QImage> &picture)
{
    painter.save();
    painter.setClipRect(cell);
    painter.fillRect(cell, withAlpha(Colors::photoMat(), groundAlpha));
    if (picture) {
        QRect target(QPoint(0, 0), picture->size().scaled(cell.size(), Qt::KeepAspectRatio));
        target.moveCenter(cell.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *picture);
    }
    painter.restore();
}
