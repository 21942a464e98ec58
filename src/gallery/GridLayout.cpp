/*
 * Computes the frames of the grid's headers and cards in one pass from top to bottom, and later
 * finds those that meet a vertical band. layoutGrid() settles the columns first, then appends each
 * row's items and closes the row through addRow, which gives them their vertical position. The
 * rows come out sorted by their tops, and itemsBetween() depends on that for its binary searches.
 */
#include "gallery/GridLayout.h"

#include <algorithm>
#include <cmath>

int GridLayout::columns(double width, double minimumColumn)
{
    // n columns need n * minimum + (n - 1) * spacing between the margins.
    const double room = width - 2 * sideMargin + spacing;
    // For width 1000 and minimum 200, the room is 1000 - 44 + 13 = 969, and 969 / 213 rounds down
    // to 4 columns.
    return std::max(1, int(std::floor(room / (minimumColumn + spacing))));
}

GridLayoutResult layoutGrid(double width, double minimumColumn, const QList<GridSectionSpec> &sections)
{
    using namespace GridLayout;
    GridLayoutResult layout;
    layout.columns = columns(width, minimumColumn);
    const double inner = std::max(0.0, width - 2 * sideMargin);
    // In the same example the inner width is 956, so each column is (956 - 39) / 4 = 229.25 wide.
    // The clamps keep a grid narrower than its margins from getting negative widths.
    layout.columnWidth = std::max(0.0, (inner - (layout.columns - 1) * spacing) / layout.columns);

    double y = 0;
    // Expects the row's items to be appended already, from `first` to the end of the list: it
    // counts them and moves them from y 0 to the row's top.
    const auto addRow = [&](int first, double height) {
        if (!layout.rows.isEmpty())
            y += spacing;
        layout.rows.append(GridRow { y, height, first, int(layout.items.size()) - first });
        for (int i = first; i < layout.items.size(); ++i) {
            layout.items[i].frame.moveTop(y);
        }
        y += height;
    };
    for (int section = 0; section < sections.size(); ++section) {
        const GridSectionSpec &spec = sections[section];
        if (spec.headerHeight) {
            const int first = int(layout.items.size());
            layout.items.append(GridItem { GridItem::Kind::header, section, -1,
                QRectF(sideMargin, 0, inner, *spec.headerHeight) });
            addRow(first, *spec.headerHeight);
        }
        for (int start = 0; start < spec.cardHeights.size(); start += layout.columns) {
            const int first = int(layout.items.size());
            // The last row may be short: 5 cards in 4 columns give rows of 4 and 1.
            const int end = std::min(int(spec.cardHeights.size()), start + layout.columns);
            double tallest = 0;
            for (int index = start; index < end; ++index) {
                const double height = spec.cardHeights[index];
                tallest = std::max(tallest, height);
                const double x = sideMargin + (index - start) * (layout.columnWidth + spacing);
                layout.items.append(
                    GridItem { GridItem::Kind::card, section, index, QRectF(x, 0, layout.columnWidth, height) });
            }
            addRow(first, tallest);
        }
    }
    // Without rows the content has no height at all, not even the bottom margin.
    layout.height = layout.rows.isEmpty() ? 0 : y + bottomMargin;
    return layout;
}

std::pair<int, int> GridLayoutResult::itemsBetween(double top, double bottom) const
{
    if (bottom <= top)
        return { 0, 0 };
    // The first row that ends below `top`, and the first row that starts at or below `bottom`.
    const auto begin = std::partition_point(
        rows.cbegin(), rows.cend(), [top](const GridRow &row) { return row.top + row.height <= top; });
    const auto end = std::partition_point(
        begin, rows.cend(), [bottom](const GridRow &row) { return row.top < bottom; });
    // A band that lies wholly in the gap between two rows meets neither: with rows at 0–100 and
    // 113–213, the band 102–110 gives an empty range.
    if (begin == end)
        return { 0, 0 };
    return { begin->first, std::prev(end)->first + std::prev(end)->count };
}
