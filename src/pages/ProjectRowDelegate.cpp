/*
 * Lays one project row out as rectangles and paints it cell by cell. geometry() is the common
 * source: painting, the measuring of wrapped failure text and the mouse test in ProjectRows all
 * take their rectangles from it, so what is drawn, measured and clickable agrees. The view calls
 * paint() once per cell; each call computes the whole row's geometry and then draws one column's
 * part. Row heights are added up from the same fonts and spacings the painting helpers use, so a
 * change to either has to be made in both.
 */
#include "pages/ProjectRowDelegate.h"

#include "pages/ProjectRowModel.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/RowTable.h"
#include "shell/Symbols.h"
#include "shell/TextLines.h"
#include "shell/TextStyle.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double paddingX = 15;
constexpr double paddingY = 12;
constexpr double spacing = 13;
constexpr double badgeSide = 34;
constexpr double blockSpacing = 3;
// Extra room between the name block and the tag, on top of one spacing on each side: 13 + 8 + 13 =
// 34 pixels.
constexpr double flexibleMinimum = 8;
constexpr double tagPaddingX = 9;
constexpr double tagPaddingY = 4;

QFont tagFont()
{
    QFont font = textFont(TextStyle::caption);
    font.setWeight(QFont::Medium);
    return font;
}

double lineHeight(TextStyle style)
{
    return QFontMetricsF(textFont(style)).height();
}

// Measures both titles and takes the wider, so the button has one width in every row and the
// column needs no per-row size. Rounding up to whole pixels lets openColumnWidth() convert to int
// without losing a fraction: 90.2 becomes 91, and the column 104.
QSizeF openButtonSize()
{
    const QFont font = ActionStyle::font();
    const QSizeF open = actionButtonSize(QStringLiteral("查看结果"), font);
    const QSizeF settings = actionButtonSize(QStringLiteral("项目设置"), font);
    return { std::ceil(std::max(open.width(), settings.width())), std::ceil(open.height()) };
}

// Counts the lines paintContent() will draw for the same width; its limit of two for failures has
// to match the one there. One line is the least, so a failure that wraps to nothing still gets the
// height of a plain row.
int detailLines(const ProjectRow &row, double width)
{
    if (row.detailKind != ProjectRow::Detail::failure)
        return 1;
    return int(
        std::max<qsizetype>(1, wrappedLines(row.detail, textFont(TextStyle::caption), width, 2).size()));
}

// Draws everything in the content cell. It leaves its last font and pen set on the painter, which
// paint() undoes with its own save and restore.
void paintContent(QPainter &painter, const ProjectRow &row, const ProjectRowDelegate::Geometry &at)
{
    // Badge.
    paintRoundedCard(painter, at.badge, 9, withAlpha(row.tint, 0.13));
    Symbols::paint(painter, row.symbol, QRectF(at.badge.center() - QPointF(8, 8), QSizeF(16, 16)), row.tint);

    // Name block.
    const QFont headline = textFont(TextStyle::headline);
    const double nameHeight = QFontMetricsF(headline).height();
    const QFont caption = textFont(TextStyle::caption);
    const int lines = row.detailKind == ProjectRow::Detail::failure ? 2 : 1;
    const QStringList detail = wrappedLines(row.detail, caption, at.nameBlock.width(), lines);
    const double detailHeight = lineHeight(TextStyle::caption) * detail.size();
    // Centres name and detail as one stack. With a 20 pixel name and two detail lines of 16, the
    // stack is 20 + 3 + 32 = 55 high and starts 27.5 above the middle; with one line it starts
    // 19.5 above.
    double y = at.nameBlock.center().y() - (nameHeight + blockSpacing + detailHeight) / 2;
    painter.setFont(headline);
    painter.setPen(Colors::ink());
    painter.drawText(QRectF(at.nameBlock.left(), y, at.nameBlock.width(), nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(headline).elidedText(row.name, Qt::ElideRight, at.nameBlock.width()));
    y += nameHeight + blockSpacing;
    painter.setFont(caption);
    painter.setPen(row.detailKind == ProjectRow::Detail::failure ? Colors::coral() : Colors::muted());
    for (const QString &line : detail) {
        painter.drawText(QRectF(at.nameBlock.left(), y, at.nameBlock.width(), lineHeight(TextStyle::caption)),
            Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight(TextStyle::caption);
    }

    // Type tag.
    paintCapsule(painter, at.tag, withAlpha(Colors::gold(), 0.11));
    painter.setFont(tagFont());
    painter.setPen(Colors::gold());
    painter.drawText(at.tag, Qt::AlignCenter, row.typeName);

    // State block.
    const QFont callout = textFont(TextStyle::callout);
    const double quantityHeight = QFontMetricsF(callout).height();
    // The same centring, but for exactly two lines: the quantity and the state are elided, not
    // wrapped, so this height does not depend on the row's text.
    y = at.state.center().y() - (quantityHeight + blockSpacing + lineHeight(TextStyle::caption)) / 2;
    painter.setFont(callout);
    painter.setPen(Colors::ink());
    painter.drawText(QRectF(at.state.left(), y, at.state.width(), quantityHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(callout).elidedText(row.quantity, Qt::ElideRight, at.state.width()));
    y += quantityHeight + blockSpacing;
    painter.setFont(caption);
    painter.setPen(Colors::muted());
    painter.drawText(QRectF(at.state.left(), y, at.state.width(), lineHeight(TextStyle::caption)),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(caption).elidedText(row.state, Qt::ElideRight, at.state.width()));
}

void paintRemove(QPainter &painter, const QRectF &square, bool enabled)
{
    // Saved and restored here so that the reduced opacity of a disabled button does not reach
    // later drawing.
    painter.save();
    if (!enabled)
        painter.setOpacity(ActionStyle::disabledOpacity);
    paintRoundedCard(painter, square, 8, withAlpha(Qt::white, 0.05), QPen(Colors::edgeColor(), 1));
    Symbols::paint(painter, QStringLiteral("trash"), QRectF(square.center() - QPointF(7, 7), QSizeF(14, 14)),
        Colors::muted());
    painter.restore();
}

} // namespace

// Places the fixed parts from the right edge inwards and gives the name block what is left. For a
// row 800 wide and an open button of 90, the inner area runs from 15 to 785, remove from 753, open
// from 650 to 740, state from 513 to 637, and the tag ends at 500. The rectangle's height affects
// only vertical positions, not widths.
ProjectRowDelegate::Geometry ProjectRowDelegate::geometry(const ProjectRow &row, const QRectF &rowRect)
{
    Geometry at;
    // The gap is part of the row's own height, taken off at the bottom, so stacked rows leave it
    // between their panels.
    at.panel = rowRect.adjusted(0, 0, 0, -gap);
    const QRectF inner = at.panel.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const double middle = inner.center().y();

    at.remove = QRectF(inner.right() - removeSide, middle - removeSide / 2.0, removeSide, removeSide);
    const QSizeF open = openButtonSize();
    at.open = QRectF(
        at.remove.left() - spacing - open.width(), middle - open.height() / 2, open.width(), open.height());
    at.state = QRectF(at.open.left() - spacing - stateWidth, inner.top(), stateWidth, inner.height());

    const QFontMetricsF tagMetrics(tagFont());
    // The tag is as wide as its text, so the name block, and with it the wrapping of a failure,
    // differs between rows of equal width.
    const QSizeF tag(
        tagMetrics.horizontalAdvance(row.typeName) + 2 * tagPaddingX, tagMetrics.height() + 2 * tagPaddingY);
    at.tag = QRectF(
        at.state.left() - spacing - tag.width(), middle - tag.height() / 2, tag.width(), tag.height());

    at.badge = QRectF(inner.left(), middle - badgeSide / 2, badgeSide, badgeSide);
    const double nameLeft = at.badge.right() + spacing;
    const double nameRight = at.tag.left() - spacing - flexibleMinimum - spacing;
    // In a narrow list the parts on the right can reach past the badge; the width then stops at
    // zero instead of turning negative.
    at.nameBlock = QRectF(nameLeft, inner.top(), std::max(0.0, nameRight - nameLeft), inner.height());
    return at;
}

// Together with removeColumnWidth() this puts the cell borders exactly on the buttons' left edges.
// At 800 wide the remove cell is 32 + 15 = 47 and starts at 753, and an open cell of 90 + 13 = 103
// starts at 650, both as in geometry(). Other spacings there need the same change here, or the
// clip in paint() cuts into a button.
int ProjectRowDelegate::openColumnWidth()
{
    return int(openButtonSize().width() + spacing);
}

int ProjectRowDelegate::removeColumnWidth()
{
    return int(removeSide + paddingX);
}

namespace {

// The tallest of badge, name block, state block and button decides. If that is a name block of 20
// + 3 + 16 = 39, the row is 39 + 24 + 7 = 70 high; the result is rounded up so that the text is
// not squeezed.
int heightFor(int detailLines)
{
    const double nameBlock
        = lineHeight(TextStyle::headline) + blockSpacing + detailLines * lineHeight(TextStyle::caption);
    const double stateBlock = lineHeight(TextStyle::callout) + blockSpacing + lineHeight(TextStyle::caption);
    const double content = std::max({ badgeSide, nameBlock, stateBlock, openButtonSize().height() });
    return int(std::ceil(content + 2 * paddingY)) + ProjectRowDelegate::gap;
}

} // namespace

int ProjectRowDelegate::rowHeight(const ProjectRow &row, int width)
{
    // Only the name block's width is read from this geometry, so the height of 100 has no
    // influence on the result.
    return heightFor(detailLines(row, geometry(row, QRectF(0, 0, width, 100)).nameBlock.width()));
}

int ProjectRowDelegate::plainRowHeight()
{
    return heightFor(1);
}

void ProjectRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ProjectRowModel *>(index.model());
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The row data is reachable only through ProjectRowModel itself, so with another model in
    // between, such as a proxy, nothing is drawn.
    if (!model || !view)
        return;
    const ProjectRow &row = model->projectRow(index.row());
    const Geometry at = geometry(row, QRectF(RowTable::rowRect(view, index)));
    const bool enabled = index.flags() & Qt::ItemIsEnabled;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card below is drawn at full row size in each cell. Without this clip a later cell would
    // paint its panel over the content of the cells before it.
    painter->setClipRect(option.rect);
    // A row is one card: each cell paints its share of the card, and of the focus ring around it.
    const bool focused = view->hasFocus() && view->currentIndex().row() == index.row();
    paintRoundedCard(*painter, at.panel, 12, Colors::panel(),
        focused ? QPen(Colors::focusRing(), 2) : QPen(Colors::edgeColor(), 1));
    switch (index.column()) {
    case ProjectRowModel::content:
        paintContent(*painter, row, at);
        break;
    case ProjectRowModel::open:
        paintActionButton(*painter, at.open, false, row.openTitle, ActionStyle::font(), {}, enabled);
        break;
    case ProjectRowModel::remove:
        paintRemove(*painter, at.remove, enabled);
        break;
    default:
        break;
    }
    painter->restore();
}

QSize ProjectRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ProjectRowModel *>(index.model());
    if (!model)
        return {};
    return { option.rect.width(), rowHeight(model->projectRow(index.row()), option.rect.width()) };
}
