/*
 * Measures and paints a grid card from a look and a set of rectangles worked out beforehand. The
 * measuring functions give the text heights, badge size and status width such a layout needs, and
 * `paint` then fills the finished rectangles from the back to the front. Both sides take their
 * fonts and paddings from the same helpers and constants here, so a change to one reaches the
 * other.
 */
#include "gallery/PhotoCard.h"

#include "gallery/BurstStatusBadge.h"
#include "gallery/CardBody.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double previewGroundAlpha = 0.5;
constexpr double formatPaddingX = 6;
constexpr double formatPaddingY = 4;
constexpr double formatRadius = 5;
constexpr double formatPlateAlpha = 0.74;
constexpr double checkRadius = 6;
constexpr double checkPlateAlpha = 0.72;
constexpr double waitingSymbol = 20; // the "photo" symbol in body text size
constexpr double placeholderSymbol = 26; // large-title size
constexpr double keptBorderAlpha = 0.8;
constexpr double statusBorderAlpha = 0.25;

// Used for the line height in `metrics` and for the drawn name, so the two can't drift apart.
QFont fileNameFont()
{
    return monospacedDigitFont(12, QFont::DemiBold);
}

QFont statusFont()
{
    return textFont(TextStyle::caption, QFont::Bold);
}

QFont formatFont()
{
    return monospacedDigitFont(10, QFont::Bold);
}

// Shortens the text to the box's width before drawing it on one line, vertically centred. The
// metrics must come from the font that is drawn, or the cut would fall in the wrong place.
void drawText(QPainter &painter, const QRectF &box, const QFont &font, const QColor &color,
    const QString &text, Qt::TextElideMode elide = Qt::ElideRight)
{
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, elide, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Fills the ground first, so it shows around a picture that doesn't cover the whole preview and
// behind the symbols. Rounding the corners is left to the caller's clip.
void paintPicture(QPainter &painter, const CardParts &parts, const PhotoCardLook &look)
{
    painter.fillRect(parts.preview, withAlpha(Colors::photoMat(), previewGroundAlpha));
    switch (look.picture) {
    case PhotoCardLook::Picture::placeholder: {
        QRectF symbol(0, 0, placeholderSymbol, placeholderSymbol);
        symbol.moveCenter(parts.preview.center());
        Symbols::paint(painter, QStringLiteral("photo.badge.exclamationmark"), symbol, Colors::muted());
        break;
    }
    case PhotoCardLook::Picture::waiting: {
        QRectF symbol(0, 0, waitingSymbol, waitingSymbol);
        symbol.moveCenter(parts.preview.center());
        Symbols::paint(painter, QStringLiteral("photo"), symbol, Colors::muted());
        break;
    }
    case PhotoCardLook::Picture::shown:
        // The target is in logical pixels and the source in device pixels: a 600 by 400 bitmap at
        // ratio 2 is fitted as 300 by 200, yet read in full.
        painter.drawPixmap(fittedPicture(parts.preview, look.bitmap.deviceIndependentSize()), look.bitmap,
            look.bitmap.rect());
        break;
    }
}

void paintBadge(QPainter &painter, const CardParts &parts, const PhotoCardLook &look)
{
    // The burst badge replaces the format label, the same choice `badgeSize` makes; the two must
    // agree or the badge won't fit its rectangle.
    if (look.burstStatus) {
        paintBurstStatusBadge(painter, parts.badge.topLeft(), *look.burstStatus);
        return;
    }
    paintRoundedCard(painter, parts.badge, formatRadius, withAlpha(Colors::photoMat(), formatPlateAlpha));
    painter.setFont(formatFont());
    painter.setPen(Colors::ink());
    painter.drawText(parts.badge, Qt::AlignCenter | Qt::TextSingleLine, look.formatLabel);
}

void paintCheck(QPainter &painter, const CardParts &parts)
{
    paintRoundedCard(painter, parts.check, checkRadius, withAlpha(Colors::photoMat(), checkPlateAlpha));
    const double inset = CardGeometry::checkPadding;
    Symbols::paint(painter, QStringLiteral("checkmark.circle.fill"),
        parts.check.adjusted(inset, inset, -inset, -inset), Colors::gold());
}

// The order of the tests is the priority: a selected photo is gold even when kept, and the strong
// mint border needs a burst status as well as `keep`. A kept photo outside such a section gets the
// thin, faint mint line.
QPen border(const PhotoCardLook &look)
{
    if (look.selected)
        return QPen(Colors::gold(), 2);
    if (look.burstStatus && look.status == GalleryStatus::keep)
        return QPen(withAlpha(Colors::mint(), keptBorderAlpha), 2);
    return QPen(withAlpha(PhotoCard::statusColor(look.status), statusBorderAlpha), 1);
}

} // namespace

CardMetrics PhotoCard::metrics()
{
    return { .fileNameLine = QFontMetricsF(fileNameFont()).height(),
        .captionLine = QFontMetricsF(statusFont()).height(),
        .caption2Line = caption2Line(),
        .deferredButton = deferredButtonHeight(),
        .actionLine = actionLineHeight(),
        .footerButton = footerButtonHeight() };
}

QSizeF PhotoCard::badgeSize(const PhotoCardLook &look)
{
    if (look.burstStatus)
        return BurstStatusBadgeLook::size(*look.burstStatus);
    const QFontMetricsF metrics(formatFont());
    // Padding counts on both sides: a label 50 wide and 12 high needs a plate of 62 by 20.
    return { metrics.horizontalAdvance(look.formatLabel) + 2 * formatPaddingX,
        metrics.height() + 2 * formatPaddingY };
}

double PhotoCard::statusWidth(GalleryStatus status)
{
    return QFontMetricsF(statusFont()).horizontalAdvance(rawValue(status));
}

QColor PhotoCard::statusColor(GalleryStatus status)
{
    switch (status) {
    case GalleryStatus::keep:
        return Colors::mint();
    case GalleryStatus::review:
        return Colors::gold();
    default:
        return Colors::coral();
    }
}

void PhotoCard::paint(QPainter &painter, const CardParts &parts, const PhotoCardLook &look)
{
    // Returns before the painter's state is saved, so an empty cell leaves it untouched.
    if (parts.preview.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintRoundedCard(painter, parts.card, CardGeometry::cornerRadius, Colors::panel());

    QPainterPath shape;
    shape.addRoundedRect(parts.card, CardGeometry::cornerRadius, CardGeometry::cornerRadius);
    // The inner save and restore confine the rounded clip to the picture; the badge, texts and
    // border are drawn without it. Intersecting keeps a clip the painter already had.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    paintPicture(painter, parts, look);
    painter.restore();
    paintBadge(painter, parts, look);
    if (look.selected)
        paintCheck(painter, parts);

    // Eliding in the middle keeps both the start and the end of a long name visible.
    drawText(painter, parts.fileName, fileNameFont(), Colors::ink(), look.name, Qt::ElideMiddle);
    // An empty rectangle means the layout left this text out; the same goes for the read error
    // below.
    if (!parts.statusLabel.isEmpty())
        drawText(painter, parts.statusLabel, statusFont(), statusColor(look.status), rawValue(look.status));
    if (!parts.readError.isEmpty())
        drawText(painter, parts.readError, textFont(TextStyle::caption), Colors::coral(),
            QStringLiteral("读取异常"));

    // Drawn last so that the picture doesn't cover the border's inner half.
    paintRoundedCard(painter, parts.card, CardGeometry::cornerRadius, Qt::NoBrush, border(look));
    painter.restore();
}
