#pragma once

#include "sheets/TimelineRows.h"

#include <QRectF>
#include <QStyledItemDelegate>

// Draws the rows of `TimelineRows` across their two cells: a section's title in semibold `muted` caption
// text; a mark or start indented, its text in `ink` body text on one line (cut at its end), and at the row's
// end its button's face: "移除" as a plain action button, "标记起点" as a small menu button in callout
// text. The current row of a focused list is ringed in `focusRing`.
//
// Lengths are logical pixels; rectangles are in the list's viewport.
//
// Thread contract: main thread.
class TimelineRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr double paddingX = 4;
    static constexpr double paddingY = 3;
    static constexpr double indent = 16; // of a mark or start under its section's title
    static constexpr double spacing = 10; // between the text and the button

    // Where the parts of a row sit in the row's rectangle (its two cells together).
    struct Geometry {
        QRectF text;
        QRectF button; // empty for a section
    };
    static Geometry geometry(TimelineRow::Kind kind, const QRectF &rowRect);

    // The height of a row of a kind: a section's title, a mark's or a start's line with its button.
    static int rowHeight(TimelineRow::Kind kind);
    // The width of the button cell: the wider button with the row's end padding.
    static int buttonColumnWidth();

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
