/*
 * Lays out and paints one row that spans two table cells. `paint` runs once per cell, but both
 * runs compute the same `geometry` from the whole row and clip to their own cell, so tint,
 * hairline and focus ring join without a seam. The size methods use the same constants as
 * `geometry`, and the list uses `geometry` again to find clicks on the cross, so drawing and hit
 * area stay together.
 */
#include "publish/ui/PublishSourceDelegate.h"

#include "publish/ui/PublishSourceRows.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/RowTable.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The list's ground is a card of this radius; rows are cut to it.
constexpr double groundRadius = 9;

} // namespace

// For a row of 300 × 33 at the origin, the body is 32 high with the divider at 32, and the
// symbol's frame runs from 10 to 28. The remove face runs from 275 to 295 with its cross at 280 to
// 290, and the name from 38 to 274, 6 short of the cross.
PublishSourceDelegate::Geometry PublishSourceDelegate::geometry(const QRectF &rowRect)
{
    Geometry at;
    at.body = rowRect.adjusted(0, 0, 0, -1);
    at.divider = QRectF(rowRect.left(), rowRect.bottom() - 1, rowRect.width(), 1);
    at.symbol
        = QRectF(at.body.left() + paddingX, at.body.center().y() - symbolFrame / 2, symbolFrame, symbolFrame);
    // The cross ends at the row's padding; its face reaches half its spare width beyond.
    const double spare = (removeWidth - removeSymbolSize) / 2;
    at.remove = QRectF(
        at.body.right() - paddingX + spare - removeWidth, at.body.top(), removeWidth, at.body.height());
    const double nameLeft = at.symbol.right() + spacing;
    // A row too narrow for a name gets a width of zero, never a negative one.
    at.name = QRectF(nameLeft, at.body.top(), std::max(0.0, at.remove.left() + spare - nameGap - nameLeft),
        at.body.height());
    return at;
}

int PublishSourceDelegate::rowHeight()
{
    const double line = QFontMetricsF(textFont(TextStyle::callout)).height();
    // A text line of 17 is lower than the symbol's frame, so the row is 7 + 18 + 7 + 1 = 33 high.
    // Fractions are rounded up so that tall text still fits.
    return int(std::ceil(paddingY + std::max(symbolFrame, line) + paddingY)) + 1;
}

int PublishSourceDelegate::removeColumnWidth()
{
    // From the button's face to the row's end.
    return int(std::ceil(removeWidth + paddingX - (removeWidth - removeSymbolSize) / 2));
}

void PublishSourceDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The row's rectangle comes from the view; without one nothing is drawn.
    if (!view)
        return;
    const Geometry at = geometry(QRectF(RowTable::rowRect(view, index)));
    const bool active = index.data(PublishSourceRows::ActiveRole).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Each cell draws its share of the row.
    painter->setClipRect(option.rect);
    QPainterPath ground;
    // The path follows the viewport and not the row, so whichever rows are scrolled into the
    // corners are cut.
    ground.addRoundedRect(QRectF(view->viewport()->rect()), groundRadius - 1, groundRadius - 1);
    painter->setClipPath(ground, Qt::IntersectClip);

    if (active)
        painter->fillRect(at.body, withAlpha(Colors::gold(), 0.12));
    painter->fillRect(at.divider, Colors::edgeColor());
    if (index.column() == PublishSourceRows::content) {
        const double side = symbolSize;
        Symbols::paint(*painter, index.data(PublishSourceRows::SymbolRole).toString(),
            QRectF(at.symbol.center().x() - side / 2, at.symbol.center().y() - side / 2, side, side),
            active ? Colors::gold() : Colors::muted());
        const QFont font = textFont(TextStyle::callout);
        painter->setFont(font);
        painter->setPen(Colors::ink());
        const QString name = QFontMetricsF(font).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, at.name.width());
        painter->drawText(at.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    } else {
        const double side = removeSymbolSize;
        Symbols::paint(*painter, QStringLiteral("xmark"),
            QRectF(at.remove.center().x() - side / 2, at.remove.center().y() - side / 2, side, side),
            Colors::muted());
    }

    // The current row of a focused list is outlined all round, across its cells.
    RowTable::paintFocusRing(*painter, view, index, at.body);
    painter->restore();
}

QSize PublishSourceDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The content cell asks for no width, as the list stretches that column.
    return { index.column() == PublishSourceRows::remove ? removeColumnWidth() : 0, rowHeight() };
}
