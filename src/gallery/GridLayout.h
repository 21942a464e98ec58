#pragma once

#include <QList>
#include <QRectF>

#include <optional>
#include <utility>

// Where every header and card of the review grid lies, computed apart from any painting: as many columns
// as fit cards of at least the minimum width, 13 apart, stretched to fill the width between margins of 22
// left and right; 13 between rows; full-width section headers that scroll with their cards; 22 below the
// last row and nothing above the first. A row of cards is as tall as its tallest card, and every card
// stands at the top of its cell.
//
// Coordinates are those of the grid's content ("照片网格"): origin at the top-left corner of the content
// with its margins, y growing downwards, units in logical pixels.
//
// Thread contract: pure functions over values; any thread.
namespace GridLayout {

constexpr double spacing = 13;
constexpr double sideMargin = 22;
constexpr double bottomMargin = 22;

// The number of columns for cards at least `minimumColumn` wide in a grid `width` wide: at least one.
int columns(double width, double minimumColumn);

} // namespace GridLayout

// One section as the layout sees it: a header of a given height (none for the flat grid), then its cards,
// each as tall as given.
struct GridSectionSpec {
    std::optional<double> headerHeight;
    QList<double> cardHeights;

    bool operator==(const GridSectionSpec &) const = default;
};

// One laid-out header or card. A card's frame is its cell's width and its own height.
struct GridItem {
    enum class Kind { header, card };
    Kind kind = Kind::card;
    int section = 0;
    int index = -1; // the card's position in its section; -1 for a header
    QRectF frame;

    bool operator==(const GridItem &) const = default;
};

// One row: a header alone or a line of cards; its items are `items[first, first + count)`.
struct GridRow {
    double top = 0;
    double height = 0;
    int first = 0;
    int count = 0;

    bool operator==(const GridRow &) const = default;
};

struct GridLayoutResult {
    int columns = 1;
    double columnWidth = 0;
    double height = 0; // the content's height, bottom margin included
    QList<GridItem> items; // sections in order, each its header first, then its cards in order
    QList<GridRow> rows; // top to bottom

    // The items of the rows that meet the band from `top` to `bottom` (a row touching it at an edge does
    // not count): a range `[first, last)` of `items`, found by binary search over the rows.
    std::pair<int, int> itemsBetween(double top, double bottom) const;

    bool operator==(const GridLayoutResult &) const = default;
};

// Lays out the sections in a grid `width` wide (the visible width of the scroll area) with columns at
// least `minimumColumn` wide. Linear in the number of cards.
GridLayoutResult layoutGrid(double width, double minimumColumn, const QList<GridSectionSpec> &sections);
