#pragma once

#include "pages/ProjectRow.h"

#include <QRectF>
#include <QStyledItemDelegate>

// Draws the project rows of `ProjectRowModel`: each row a rounded panel across its three cells, with the
// badge, the name block, the type tag and the state block in the content cell, the open button and the
// remove button in theirs. The buttons' cells draw dimmed while disabled; the current row of a focused
// list is one card outlined by the focus ring all round.
//
// Lengths are logical pixels; rectangles are in the list's viewport.
//
// Thread contract: main thread.
class ProjectRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int gap = 7; // between rows, under each panel
    static constexpr int stateWidth = 124;
    static constexpr int removeSide = 32;

    // Where the parts of a row sit in the row's rectangle (its three cells together, gap included).
    struct Geometry {
        QRectF panel;
        QRectF badge;
        QRectF nameBlock; // the name over its detail line(s)
        QRectF tag;
        QRectF state;
        QRectF open;
        QRectF remove;
    };
    static Geometry geometry(const ProjectRow &row, const QRectF &rowRect);

    // The widths of the open and remove cells (each with the spacing before the next part).
    static int openColumnWidth();
    static int removeColumnWidth();
    // The height of a row as wide as `width`, gap included: a failure may take two lines.
    static int rowHeight(const ProjectRow &row, int width);
    // The height of every row whose detail takes one line.
    static int plainRowHeight();

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
