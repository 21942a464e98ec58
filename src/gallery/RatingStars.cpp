/*
 * Keeps the star row's geometry, click rule, texts and painting together. Hit-testing and painting
 * both go through `starRect`, so a star is clickable exactly where its frame is laid out, whatever
 * the origin.
 */
#include "gallery/RatingStars.h"

#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/Symbols.h"

#include <QPainter>

QSizeF RatingStars::size()
{
    // Five stars with four gaps: 5 × 15 + 4 × 3 = 87 wide, 19 high.
    return { count * starWidth + (count - 1) * spacing, starHeight };
}

QRectF RatingStars::starRect(const QPointF &origin, int star)
{
    // Each star starts 18 after the one before, so star 3 spans 36 to 51 from the origin.
    return { origin.x() + (star - 1) * (starWidth + spacing), origin.y(), starWidth, starHeight };
}

std::optional<int> RatingStars::starAt(const QPointF &origin, const QPointF &point)
{
    for (int star = 1; star <= count; ++star) {
        if (starRect(origin, star).contains(point))
            return star;
    }
    // Points in the 3-wide gaps belong to no star.
    return std::nullopt;
}

int RatingStars::choice(int rating, int star)
{
    return star == rating ? 0 : star;
}

QString RatingStars::toolTip(int rating, int star)
{
    if (star == rating)
        return QStringLiteral("再次点击取消评级");
    return QStringLiteral("设为 %1 星").arg(star);
}

QString RatingStars::starName(int star)
{
    return QStringLiteral("%1 星").arg(star);
}

QString RatingStars::name(int rating)
{
    if (rating == 0)
        return QStringLiteral("未评级");
    return QStringLiteral("已评 %1 星").arg(rating);
}

void RatingStars::paint(QPainter &painter, const QPointF &origin, int rating, int pressedStar, double pressed)
{
    for (int star = 1; star <= count; ++star) {
        const QRectF frame = starRect(origin, star);
        const bool filled = star <= rating;
        const double held = star == pressedStar ? pressed : 0;
        QRectF symbol(0, 0, symbolSize * ActionStyle::scale(held), symbolSize * ActionStyle::scale(held));
        // Centring after scaling makes a pressed star change size in place.
        symbol.moveCenter(frame.center());
        painter.save();
        // Multiplied into the current opacity, so a row painted on a faded painter stays faded.
        painter.setOpacity(painter.opacity() * ActionStyle::opacity(true, held));
        Symbols::paint(painter, filled ? QStringLiteral("star.fill") : QStringLiteral("star"), symbol,
            filled ? Colors::gold() : Colors::muted());
        painter.restore();
    }
}
