/*
 * Maps a gallery status to a word, symbol and colour, and measures and paints them as a badge. The
 * free paint function and the widget share the same look and size functions, so a badge painted
 * straight onto a card matches one shown as a widget. Measuring and painting must use the same
 * font and paddings, or the text no longer fits its plate.
 */
#include "gallery/BurstStatusBadge.h"

#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double paddingX = 8;
constexpr double paddingY = 5;
constexpr double plateRadius = 5;
constexpr double plateAlpha = 0.82;
constexpr double symbolGap = 4;

QFont badgeFont()
{
    return textFont(TextStyle::caption, QFont::Bold);
}

} // namespace

BurstStatusBadgeLook::Row BurstStatusBadgeLook::row(GalleryStatus status)
{
    switch (status) {
    case GalleryStatus::keep:
        return { QStringLiteral("已保留"), QStringLiteral("checkmark.circle.fill"), Colors::mint() };
    case GalleryStatus::review:
        return { QStringLiteral("待复核"), QStringLiteral("questionmark.circle"), Colors::gold() };
    default:
        return { QStringLiteral("未保留"), QStringLiteral("circle"), Colors::ink() };
    }
}

QSizeF BurstStatusBadgeLook::size(GalleryStatus status)
{
    const QFontMetricsF metrics(badgeFont());
    const double line = metrics.height();
    // The symbol is a square as high as the text line. With a line of 14 and a text 36 wide, the
    // badge is 16 + 14 + 4 + 36 = 70 wide and 10 + 14 = 24 high.
    return { 2 * paddingX + line + symbolGap + metrics.horizontalAdvance(row(status).text),
        2 * paddingY + line };
}

void paintBurstStatusBadge(QPainter &painter, const QPointF &at, GalleryStatus status)
{
    const BurstStatusBadgeLook::Row look = BurstStatusBadgeLook::row(status);
    const QRectF plate(at, BurstStatusBadgeLook::size(status));
    paintRoundedCard(painter, plate, plateRadius, withAlpha(Colors::photoMat(), plateAlpha));
    const QFont font = badgeFont();
    const double line = QFontMetricsF(font).height();
    const QRectF symbol(plate.left() + paddingX, plate.top() + paddingY, line, line);
    // The symbol is drawn one unit inside its square on each side; the square itself still sets
    // where the text begins.
    Symbols::paint(painter, look.symbol, symbol.adjusted(1, 1, -1, -1), look.color);
    painter.save();
    painter.setFont(font);
    painter.setPen(look.color);
    // What remains between the gap and the right padding is exactly the text advance that size()
    // counted.
    painter.drawText(QRectF(symbol.right() + symbolGap, symbol.top(),
                         plate.right() - paddingX - symbol.right() - symbolGap, line),
        Qt::AlignLeft | Qt::AlignVCenter, look.text);
    painter.restore();
}

BurstStatusBadge::BurstStatusBadge(GalleryStatus status, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
{
    setAccessibleName(BurstStatusBadgeLook::row(status).text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BurstStatusBadge::setStatus(GalleryStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    // The word may change width with the status, so the layout has to ask for the size again as
    // well as repaint.
    setAccessibleName(BurstStatusBadgeLook::row(status).text);
    updateGeometry();
    update();
}

QSize BurstStatusBadge::sizeHint() const
{
    const QSizeF size = BurstStatusBadgeLook::size(m_status);
    // Rounded up, since a size cut to whole pixels would clip the plate's right and bottom edges.
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

void BurstStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBurstStatusBadge(painter, QPointF(0, 0), m_status);
}
