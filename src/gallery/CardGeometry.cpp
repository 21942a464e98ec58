/*
 * Computes a photo card's height and the rectangles of its parts by plain arithmetic on measured
 * text heights. The height reserved for a card and the placement of its rows rest on the same
 * helpers: bodyRows decides which optional rows exist, bodyHeight adds them up, and cardParts
 * walks down the same rows in the same order. A row added or respaced in one of these has to
 * change in the other, or the content no longer fills the body exactly. Nothing is stored between
 * calls.
 */
#include "gallery/CardGeometry.h"

#include "gallery/RatingStars.h"

#include <algorithm>

using namespace CardGeometry;

namespace {

// The file name and the status label share this row, so the taller of the two sets its height.
double titleRow(const CardMetrics &metrics)
{
    return std::max(metrics.fileNameLine, metrics.captionLine);
}

// The full body's rows below the title, each with its height; zero-height rows are absent.
struct BodyRows {
    double origin = 0;
    double deferred = 0;
    double stars = 0;
    double actions = 0;
};

// A deferred row needs an origin row as well, so deferredRow alone adds nothing. An unreadable
// photo loses both stars and actions, which lets cardParts test the stars alone for the pair.
BodyRows bodyRows(const CardMetrics &metrics, const CardShape &shape)
{
    BodyRows rows;
    if (shape.originRow)
        rows.origin = metrics.caption2Line;
    if (shape.originRow && shape.deferredRow)
        rows.deferred = metrics.deferredButton;
    if (!shape.unreadable) {
        rows.stars = RatingStars::starHeight;
        rows.actions = metrics.actionLine;
    }
    return rows;
}

double bodyHeight(const CardMetrics &metrics, const CardShape &shape)
{
    if (shape.inBurst) {
        // With a 16 high name line and a 24 high button the burst body is 20 + 16 + 6 + 24 = 66.
        const double below = shape.unreadable ? metrics.captionLine : metrics.footerButton;
        return 2 * bodyPadding + metrics.fileNameLine + footerSpacing + below;
    }
    const BodyRows rows = bodyRows(metrics, shape);
    // Title, topics and a two-line reason are counted whatever the shape. With a 16 high title row
    // and 14 high captions that is 16 + 7 + 14 + 7 + 28 = 72, or 92 with the padding.
    double lines
        = titleRow(metrics) + bodySpacing + metrics.captionLine + bodySpacing + 2 * metrics.captionLine;
    for (const double row : { rows.origin, rows.deferred, rows.stars, rows.actions }) {
        // An absent row must not bring its spacing along either.
        if (row > 0)
            lines += bodySpacing + row;
    }
    return 2 * bodyPadding + lines;
}

} // namespace

double cardHeight(const CardMetrics &metrics, const CardShape &shape)
{
    if (shape.empty)
        return 0;
    return previewRatio * shape.previewWidth + bodyHeight(metrics, shape);
}

CardParts cardParts(const QRectF &frame, const CardMetrics &metrics, const CardShape &shape,
    const QSizeF &badge, double statusWidth)
{
    CardParts parts;
    parts.card = frame;
    if (shape.empty)
        return parts;
    // The height follows the width setting, not the frame's width, so a cell stretched wider keeps
    // the height cardHeight gave it.
    parts.preview = QRectF(frame.left(), frame.top(), frame.width(), previewRatio * shape.previewWidth);
    parts.badge = QRectF(parts.preview.topLeft() + QPointF(markInset, markInset), badge);
    // The plate is 16 + 2 × 7 = 30 wide. It ends 42 short of the right edge, while the open-large
    // button covers the span from 34 to 7 short of it, so 8 stay free between them.
    const double plate = checkSymbol + 2 * checkPadding;
    parts.check = QRectF(
        parts.preview.right() - checkTrailing - plate, parts.preview.top() + markInset, plate, plate);
    if (!shape.unreadable)
        parts.openLarge = QRectF(parts.preview.right() - openLargeInset - openLargeSide,
            parts.preview.top() + openLargeInset, openLargeSide, openLargeSide);
    parts.body = QRectF(frame.left(), parts.preview.bottom(), frame.width(), bodyHeight(metrics, shape));

    const QRectF inside = parts.body.adjusted(bodyPadding, bodyPadding, -bodyPadding, -bodyPadding);
    if (shape.inBurst) {
        parts.fileName = QRectF(inside.left(), inside.top(), inside.width(), metrics.fileNameLine);
        const double below = parts.fileName.bottom() + footerSpacing;
        if (shape.unreadable)
            parts.readError = QRectF(inside.left(), below, inside.width(), metrics.captionLine);
        else
            parts.footerControl = QRectF(inside.left(), below, inside.width(), metrics.footerButton);
        return parts;
    }
    const BodyRows rows = bodyRows(metrics, shape);
    double y = inside.top() + titleRow(metrics) + bodySpacing;
    // Hands out the row at y and moves y past it and one spacing, so the order of the calls below
    // is the order on the card.
    const auto next = [&](double height) {
        const QRectF row(inside.left(), y, inside.width(), height);
        y += height + bodySpacing;
        return row;
    };
    parts.topics = next(metrics.captionLine);
    if (rows.origin > 0)
        parts.origin = next(rows.origin);
    if (rows.deferred > 0)
        parts.deferred = next(rows.deferred);
    parts.reason = next(2 * metrics.captionLine);
    if (rows.stars > 0) {
        // The stars keep their own width instead of the body's, so y is advanced by hand here, by
        // the height bodyHeight counted.
        parts.stars = QRectF(QPointF(inside.left(), y), RatingStars::size());
        y += rows.stars + bodySpacing;
        parts.actions = next(rows.actions);
    }
    // The status label keeps its natural width; the file name takes what is left and is elided.
    const double row = titleRow(metrics);
    // A label wider than the body is cut to the inner width; the name's width then stops at 0
    // instead of turning negative. Normally, 210 inside with a 60 wide label leaves 210 - 60 - 8 =
    // 142 for the name.
    const double status = std::min(statusWidth, inside.width());
    parts.statusLabel = QRectF(
        inside.right() - status, inside.top() + (row - metrics.captionLine) / 2, status, metrics.captionLine);
    parts.fileName = QRectF(inside.left(), inside.top() + (row - metrics.fileNameLine) / 2,
        std::max(0.0, inside.width() - status - titleSpacing), metrics.fileNameLine);
    return parts;
}

QRectF fittedPicture(const QRectF &preview, const QSizeF &size)
{
    // A width or height of zero or less on either side gives an empty rectangle.
    if (size.isEmpty() || preview.isEmpty())
        return {};
    QRectF fitted(QPointF(0, 0), size.scaled(preview.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(preview.center());
    return fitted;
}
