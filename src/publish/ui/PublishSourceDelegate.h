#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

// Draws the rows of `PublishSourceRows`: across the row's two cells, the symbol in a frame 18 wide
// ("person.crop.square" for a source with face boxes, "photo" otherwise; `gold` on the active row,
// `muted` otherwise), the file name on one line cut in the middle, and the remove button's cross; the
// active row tinted `gold`, a hairline under every row, and the focus ring round the current row of a
// focused list. The rows' corners follow the list's rounded ground.
//
// Lengths are logical pixels; rectangles are in the list's viewport.
//
// Thread contract: main thread.
class PublishSourceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr double paddingX = 10;
    static constexpr double paddingY = 7;
    static constexpr double spacing = 10;
    static constexpr double symbolFrame = 18;
    static constexpr double symbolSize = 13;
    static constexpr double removeSymbolSize = 10;
    static constexpr double removeWidth = 20; // the button's face: the cross with room to hit it
    static constexpr double nameGap = 6; // at least, between the name and the cross

    // Where the parts of a row sit in the row's rectangle (its two cells together, hairline included).
    struct Geometry {
        QRectF body; // the row above its hairline
        QRectF symbol; // the symbol's frame
        QRectF name;
        QRectF remove; // the remove button's face
        QRectF divider;
    };
    static Geometry geometry(const QRectF &rowRect);

    // The height of every row, its hairline included.
    static int rowHeight();
    // The width of the remove cell.
    static int removeColumnWidth();

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
