/*
 * Lays out and paints the timeline's rows, and gives the list the sizes it needs for them.
 * Painting, row heights and the button column's width all rest on buttonSize(), and the list takes
 * its click area from the same geometry() that paint() uses, so what is drawn and what reacts stay
 * together. A row is laid out as a whole, and each of its cells then paints the part that falls
 * inside it.
 */
#include "sheets/TimelineRowDelegate.h"

#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/MenuButton.h"
#include "shell/RowTable.h"
#include "shell/TextStyle.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Applied above and below the title, so it counts twice in the row's height.
constexpr double sectionPaddingY = 6;

QFont sectionFont()
{
    return textFont(TextStyle::caption, QFont::DemiBold);
}

QFont markFont()
{
    return textFont(TextStyle::callout);
}

// The titles, fonts and size used here must match those paint() passes to the button painters, or
// the face would not fit its rectangle. Meant for marks and starts; the callers handle sections
// before they get here.
QSizeF buttonSize(TimelineRow::Kind kind)
{
    const QString title = timelineButtonTitle(kind);
    if (kind == TimelineRow::Kind::start)
        return menuButtonSize(title, markFont(), MenuButton::Size::small);
    return actionButtonSize(title, ActionStyle::font());
}

} // namespace

TimelineRowDelegate::Geometry TimelineRowDelegate::geometry(TimelineRow::Kind kind, const QRectF &rowRect)
{
    Geometry at;
    if (kind == TimelineRow::Kind::section) {
        at.text = rowRect.adjusted(paddingX, 0, -paddingX, 0);
        return at;
    }
    // In a row from 0 to 400 with a button 60 wide, the button starts at 400 - 4 - 60 = 336, and
    // the text runs from 4 + 16 = 20 for 336 - 10 - 20 = 306. In a very narrow row the text width
    // stops at 0 instead of going negative.
    const QSizeF button = buttonSize(kind);
    at.button = QRectF(rowRect.right() - paddingX - button.width(),
        rowRect.center().y() - button.height() / 2, button.width(), button.height());
    const double left = rowRect.left() + paddingX + indent;
    at.text = QRectF(left, rowRect.top(), std::max(0.0, at.button.left() - spacing - left), rowRect.height());
    return at;
}

int TimelineRowDelegate::rowHeight(TimelineRow::Kind kind)
{
    if (kind == TimelineRow::Kind::section)
        return int(std::ceil(QFontMetricsF(sectionFont()).height() + 2 * sectionPaddingY));
    const double line = QFontMetricsF(textFont(TextStyle::body)).height();
    // The taller of text and button decides: a line of 17 and a button of 22 give 22 + 6 = 28.
    // Fractions round up so that nothing is cut.
    return int(std::ceil(std::max(line, buttonSize(kind).height()) + 2 * paddingY));
}

int TimelineRowDelegate::buttonColumnWidth()
{
    const double buttons
        = std::max(buttonSize(TimelineRow::Kind::mark).width(), buttonSize(TimelineRow::Kind::start).width());
    // Only the end padding is added, because geometry() puts the button that far from the row's
    // right edge; the wider button thus lies wholly inside its cell and escapes the clipping in
    // paint().
    return int(std::ceil(buttons + paddingX));
}

void TimelineRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const auto *rows = qobject_cast<const TimelineRows *>(index.model());
    // A proxy model would fail this cast too, and its rows would stay blank.
    if (!view || !rows)
        return;
    const TimelineRow &row = rows->row(index.row());
    const Geometry at = geometry(row.kind, QRectF(RowTable::rowRect(view, index)));

    // The view paints its cells with one painter, so the clip, font and pen set here must not leak
    // into the next cell.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Each cell draws its share of the row.
    painter->setClipRect(option.rect);
    // Not tied to a column: both cells draw the title at the same place, so a long one continues
    // across their border.
    if (row.kind == TimelineRow::Kind::section) {
        painter->setFont(sectionFont());
        painter->setPen(Colors::muted());
        painter->drawText(at.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.text);
    } else if (index.column() == TimelineRows::content) {
        const QFont font = textFont(TextStyle::body);
        painter->setFont(font);
        painter->setPen(Colors::ink());
        painter->drawText(at.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(row.text, Qt::ElideRight, at.text.width()));
    } else if (row.kind == TimelineRow::Kind::start) {
        paintMenuButton(*painter, at.button, TimelineRows::markTitle, markFont(), MenuButton::Size::small);
    } else {
        paintActionButton(*painter, at.button, false, TimelineRows::removeTitle, ActionStyle::font());
    }

    // The current row of a focused list is outlined all round, across its cells.
    if (row.kind != TimelineRow::Kind::section)
        RowTable::paintFocusRing(*painter, view, index, QRectF(RowTable::rowRect(view, index)));
    painter->restore();
}

QSize TimelineRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const TimelineRows *>(index.model());
    // The content column asks for no width of its own, as the list stretches it over what the
    // button column leaves.
    return { index.column() == TimelineRows::action ? buttonColumnWidth() : 0,
        rows ? rowHeight(rows->row(index.row()).kind) : 0 };
}
