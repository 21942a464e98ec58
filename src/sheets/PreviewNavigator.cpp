/*
 * Draws a small map of a zoomed photo with a frame over the visible part, and turns presses and
 * drags on it into points of the image. The owner passes its view to `setView`, which resizes the
 * widget and asks for a paint; the paint scales the thumbnail when needed and keeps it. A drag
 * only calls the callback from `setMove`: the frame moves once the owner answers with a new
 * `setView`.
 */
#include "sheets/PreviewNavigator.h"

#include "shell/RoundedCard.h"
#include "sheets/ZoomGeometry.h"
#include "shell/Colors.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double plateRadius = 6;
constexpr double plateOpacity = 0.8;
constexpr double frameFill = 0.12;
constexpr double frameLine = 1.5;

} // namespace

PreviewNavigator::PreviewNavigator(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("放大导航器"));
    // The plate is translucent with round corners, so no background is filled in beneath it.
    setAttribute(Qt::WA_NoSystemBackground);
}

void PreviewNavigator::setView(const QImage &image, QSizeF bounds, QSizeF viewport, QPointF offset)
{
    const QSizeF thumbnail = ZoomGeometry::thumbnailSize(QSizeF(image.size()));
    // Copies that share their pixels have the same cache key, so the image is compared without
    // reading it.
    if (image.cacheKey() == m_image.cacheKey() && thumbnail == m_thumbnailSize && bounds == m_bounds
        && viewport == m_viewport && offset == m_offset)
        return;
    m_image = image;
    m_thumbnailSize = thumbnail;
    m_bounds = bounds;
    m_viewport = viewport;
    m_offset = offset;
    const double margin = 2 * ZoomGeometry::navigatorMargin;
    // Rounded up so that no part of a pixel is cut off: a height of 82.67 with margins of 4 gives
    // 91.
    resize(int(std::ceil(thumbnail.width() + margin)), int(std::ceil(thumbnail.height() + margin)));
    update();
}

QRectF PreviewNavigator::thumbnailRect() const
{
    return { QPointF(ZoomGeometry::navigatorMargin, ZoomGeometry::navigatorMargin), m_thumbnailSize };
}

QRectF PreviewNavigator::frame() const
{
    return ZoomGeometry::navigatorFrame(m_thumbnailSize, m_bounds, m_viewport, m_offset);
}

qsizetype PreviewNavigator::heldBytes() const
{
    return m_thumbnail.isNull()
        ? 0
        : qsizetype(m_thumbnail.width()) * m_thumbnail.height() * m_thumbnail.depth() / 8;
}

const QPixmap &PreviewNavigator::thumbnail(double density)
{
    // Counted in device pixels: 124 × 86 at a density of 1.5 is 186 × 129. The ratio set below
    // makes the pixmap draw at 124 × 86 again.
    const QSize pixels(int(std::ceil(m_thumbnailSize.width() * density)),
        int(std::ceil(m_thumbnailSize.height() * density)));
    if (m_thumbnailKey != m_image.cacheKey() || m_thumbnail.size() != pixels) {
        m_thumbnail
            = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_thumbnail.setDevicePixelRatio(density);
        m_thumbnailKey = m_image.cacheKey();
    }
    return m_thumbnail;
}

void PreviewNavigator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), plateRadius, withAlpha(Colors::photoMat(), plateOpacity), Qt::NoPen);
    if (m_image.isNull() || m_thumbnailSize.isEmpty())
        return;

    const QRectF place = thumbnailRect();
    painter.setClipRect(place);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(place.topLeft(), thumbnail(devicePixelRatioF()));
    // `frame` answers in the thumbnail's coordinates, so the origin moves there once the pixmap is
    // drawn.
    painter.translate(place.topLeft());
    const QRectF visible = frame();
    painter.fillRect(visible, withAlpha(Colors::photoMark(), frameFill));
    painter.setPen(QPen(Colors::photoMark(), frameLine));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path: moved in by 0.75, the 1.5 line stays within the frame's edge.
    const double inset = frameLine / 2;
    painter.drawRect(visible.adjusted(inset, inset, -inset, -inset));
}

void PreviewNavigator::report(QPointF position) const
{
    if (m_move)
        m_move(ZoomGeometry::navigatorPoint(position - thumbnailRect().topLeft(), m_thumbnailSize));
}

void PreviewNavigator::mousePressEvent(QMouseEvent *event)
{
    // Accepted even beside the thumbnail, so the press does not pass on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton || !thumbnailRect().contains(event->position()))
        return;
    m_dragging = true;
    report(event->position());
}

void PreviewNavigator::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dragging)
        report(event->position());
}

void PreviewNavigator::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_dragging = false;
}
