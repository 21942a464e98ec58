#include "sheets/VisiblePart.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

void drawVisiblePart(QPainter &painter, const QImage &image, const QRectF &target, const QRectF &visible,
    Qt::TransformationMode mode)
{
    const QRectF shown = target & visible;
    if (image.isNull() || shown.isEmpty() || target.width() <= 0 || target.height() <= 0)
        return;
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    // The source pixels under the shown part, widened to whole pixels plus one for the filter's reach.
    const int left = std::max(0, int(std::floor((shown.left() - target.left()) * sx)) - 1);
    const int top = std::max(0, int(std::floor((shown.top() - target.top()) * sy)) - 1);
    const int right = std::min(image.width(), int(std::ceil((shown.right() - target.left()) * sx)) + 1);
    const int bottom = std::min(image.height(), int(std::ceil((shown.bottom() - target.top()) * sy)) + 1);
    if (right <= left || bottom <= top)
        return;
    const QRect source(left, top, right - left, bottom - top);
    // The same pixels where a draw of the whole image would put them.
    const QRectF place(
        target.left() + left / sx, target.top() + top / sy, source.width() / sx, source.height() / sy);

    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == Qt::SmoothTransformation);
    painter.drawImage(place, image, source);
    painter.restore();
}
