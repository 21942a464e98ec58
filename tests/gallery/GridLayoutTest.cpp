/*
 * Checks the arithmetic that places headers and cards in the grid, with no window involved.
 * layoutGrid takes a width, a minimum card width and sections made of an optional header height
 * and a list of card heights; it returns a frame for each item and rows that refer to runs of
 * items. itemsBetween then uses those rows to find the items in a vertical band. Expected
 * positions are worked out from side margins of 22 and gaps of 13.
 */
#include "gallery/GridLayout.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(GridLayoutTest, ColumnsAreAsManyAsFitTheMinimumWidth)
{
    struct Case {
        double width;
        double minimum;
        int columns;
    };
    // n columns need 44 of margins, n minimum widths and n - 1 gaps of 13.
    const QList<Case> cases {
        { 0, 230, 1 },
        { 200, 230, 1 }, // narrower than one card: still one column
        { 2 * 230 + 13 + 44 - 1, 230, 1 },
        { 2 * 230 + 13 + 44, 230, 2 },
        { 3 * 230 + 2 * 13 + 44, 230, 3 },
        { 979, 230, 3 },
        { 5 * 170 + 4 * 13 + 44, 170, 5 },
        { 5 * 170 + 4 * 13 + 44 - 0.5, 170, 4 },
        { 1200, 335, 3 },
    };
    for (const Case &row : cases) {
        EXPECT_EQ(GridLayout::columns(row.width, row.minimum), row.columns) << row.width << " / " << row.minimum;
        // A single card is laid out on purpose: the column count follows from the width and is not
        // cut down to the number of cards.
        const GridLayoutResult layout = layoutGrid(row.width, row.minimum, { { std::nullopt, { 100 } } });
        EXPECT_EQ(layout.columns, row.columns);
    }
}

TEST(GridLayoutTest, CardsStretchToFillAndRowsAreAsTallAsTheirTallestCard)
{
    // 800 wide, at least 230: three columns of (800 - 44 - 26) / 3.
    const GridLayoutResult layout = layoutGrid(800, 230, { { std::nullopt, { 100, 140, 120, 90, 95 } } });
    ASSERT_EQ(layout.columns, 3);
    const double column = (800 - 44 - 26) / 3.0;
    EXPECT_DOUBLE_EQ(layout.columnWidth, column);
    ASSERT_EQ(layout.items.size(), 5);
    ASSERT_EQ(layout.rows.size(), 2);
    EXPECT_EQ(layout.rows[0], (GridRow { 0, 140, 0, 3 })) << "no margin above the first row";
    // The second row starts at 140 + 13 = 153, is as tall as the larger of 90 and 95, and holds
    // two items from item 3 on.
    EXPECT_EQ(layout.rows[1], (GridRow { 153, 95, 3, 2 }));
    // Each card keeps its own height at the top of its cell.
    EXPECT_EQ(layout.items[1].frame, QRectF(22 + column + 13, 0, column, 140));
    EXPECT_EQ(layout.items[2].frame, QRectF(22 + 2 * (column + 13), 0, column, 120));
    EXPECT_EQ(layout.items[3].frame, QRectF(22, 153, column, 90));
    EXPECT_DOUBLE_EQ(layout.items[2].frame.right(), 800 - 22);
    EXPECT_DOUBLE_EQ(layout.height, 153 + 95 + 22) << "22 below the last row";
}

TEST(GridLayoutTest, HeadersSpanTheWidthAndStartTheirSections)
{
    // The third section has neither header nor cards and adds no item, but it still counts in the
    // numbering, so the header after it belongs to section 3. The six rows are three headers, two
    // rows of cards in the first section and one in the second.
    const GridLayoutResult layout = layoutGrid(600, 170,
        { { 30, { 200, 200, 200, 200 } }, { 28, { 210 } }, { std::nullopt, {} }, { 26, {} } });
    ASSERT_EQ(layout.columns, 3);
    const QList<GridItem::Kind> kinds { GridItem::Kind::header, GridItem::Kind::card, GridItem::Kind::card,
        GridItem::Kind::card, GridItem::Kind::card, GridItem::Kind::header, GridItem::Kind::card,
        GridItem::Kind::header };
    ASSERT_EQ(layout.items.size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(layout.items[i].kind, kinds[i]) << i;
    EXPECT_EQ(layout.items[0].frame, QRectF(22, 0, 600 - 44, 30));
    EXPECT_EQ(layout.items[1].frame.top(), 30 + 13);
    EXPECT_EQ(layout.items[4].frame.left(), 22) << "a section's last card starts a row of its own";
    EXPECT_EQ(layout.items[4].section, 0);
    EXPECT_EQ(layout.items[4].index, 3);
    EXPECT_EQ(layout.items[5].frame.top(), 43 + 200 + 13 + 200 + 13);
    EXPECT_EQ(layout.items[5].section, 1);
    EXPECT_EQ(layout.items[5].index, -1);
    EXPECT_EQ(layout.items[6].frame.left(), 22) << "each section starts at the leading edge";
    EXPECT_EQ(layout.items[7].section, 3);
    EXPECT_EQ(layout.rows.size(), 6);
}

TEST(GridLayoutTest, NothingToShowHasNoHeight)
{
    const GridLayoutResult layout = layoutGrid(800, 230, {});
    EXPECT_TRUE(layout.items.isEmpty());
    EXPECT_EQ(layout.height, 0);
    EXPECT_EQ(layout.itemsBetween(0, 1000), std::make_pair(0, 0));
}

TEST(GridLayoutTest, TheItemsOfABandComeFromTheRowsThatMeetIt)
{
    // Rows of 100 from 0, 113, 226, ... (three cards each), 40 rows.
    const GridLayoutResult layout = layoutGrid(800, 230, { { std::nullopt, QList<double>(120, 100) } });
    ASSERT_EQ(layout.rows.size(), 40);
    struct Case {
        double top;
        double bottom;
        std::pair<int, int> items;
    };
    // The pairs are a first item and an end that is not included; {0, 0} means none. The band from
    // 250 to 600 meets the rows at 226, 339, 452 and 565, which are rows 2 to 5 and so items 6 up
    // to 18. A band of no height, such as 300 to 300, meets nothing even though it lies inside a
    // row.
    const QList<Case> cases {
        { 0, 100, { 0, 3 } },
        { 0, 100.5, { 0, 3 } }, // the gap after a row meets no row
        { 0, 113.5, { 0, 6 } },
        { 100, 113, { 0, 0 } }, // a band inside a gap: nothing
        { 99.5, 113, { 0, 3 } },
        { 113, 213, { 3, 6 } }, // a row touching the band's edge does not count
        { 250, 600, { 6, 18 } },
        { -500, 50, { 0, 3 } },
        { 4400, 9000, { 117, 120 } },
        { 5000, 9000, { 0, 0 } },
        { 300, 300, { 0, 0 } },
    };
    for (const Case &row : cases)
        EXPECT_EQ(layout.itemsBetween(row.top, row.bottom), row.items) << row.top << " .. " << row.bottom;
}

} // namespace
