#include "gallery/CardGeometry.h"

#include <algorithm>

using namespace CardGeometry;

namespace {

double bodyHeight(const CardMetrics &metrics, const CardShape &shape)
{
    double lines = shape.inBurst ? metrics.fileNameLine : std::max(metrics.fileNameLine, metrics.captionLine);
    if (shape.inBurst && shape.unreadable)
        lines += footerSpacing + metrics.captionLine;
    return 2 * bodyPadding + lines;
}

} // namespace

double cardHeight(const CardMetrics &metrics, const CardShape &shape)
{
    if (shape.empty)
        return 0;
    return previewRatio * shape.previewWidth + bodyHeight(metrics, shape);
}

CardParts cardParts(const QRectF &frame, const CardMetrics &metrics, const CardShape &shape, const QSizeF &badge,
    double statusWidth)
{
    CardParts parts;
    parts.card = frame;
    if (shape.empty)
        return parts;
    parts.preview = QRectF(frame.left(), frame.top(), frame.width(), previewRatio * shape.previewWidth);
    parts.badge = QRectF(parts.preview.topLeft() + QPointF(markInset, markInset), badge);
    const double plate = checkSymbol + 2 * checkPadding;
    parts.check = QRectF(parts.preview.right() - checkTrailing - plate, parts.preview.top() + markInset, plate, plate);
    parts.body = QRectF(frame.left(), parts.preview.bottom(), frame.width(), bodyHeight(metrics, shape));

    const QRectF inside = parts.body.adjusted(bodyPadding, bodyPadding, -bodyPadding, -bodyPadding);
    if (shape.inBurst) {
        parts.fileName = QRectF(inside.left(), inside.top(), inside.width(), metrics.fileNameLine);
        if (shape.unreadable)
            parts.readError = QRectF(inside.left(), parts.fileName.bottom() + footerSpacing, inside.width(),
                metrics.captionLine);
        return parts;
    }
    // The status label keeps its natural width; the file name takes what is left and is elided.
    const double row = std::max(metrics.fileNameLine, metrics.captionLine);
    const double status = std::min(statusWidth, inside.width());
    parts.statusLabel = QRectF(inside.right() - status, inside.top() + (row - metrics.captionLine) / 2, status,
        metrics.captionLine);
    parts.fileName = QRectF(inside.left(), inside.top() + (row - metrics.fileNameLine) / 2,
        std::max(0.0, inside.width() - status - titleSpacing), metrics.fileNameLine);
    return parts;
}

QRectF fittedPicture(const QRectF &preview, const QSizeF &size)
{
    if (size.isEmpty() || preview.isEmpty())
        return {};
    QRectF fitted(QPointF(0, 0), size.scaled(preview.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(preview.center());
    return fitted;
}
