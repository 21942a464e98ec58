/*
 * Checks the two frame defects that TechnicalAnalyzer looks for, a dark band along an edge and
 * directional smear, on synthetic 128 x 128 luminance rasters. Helpers draw a pattern from a
 * function of x and y, and a transposing helper turns it so that the same shape also tests the
 * other axis. The band tests check the reported position and then the limits at which a band is
 * refused. The smear tests vary which cells of a 4 x 4 grid carry the pattern.
 */
#include "analysis/TechnicalAnalyzer.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Raster = std::vector<double>;

// Stores the raster row by row, so pixel (x, y) is at y * 128 + x. The analyzer and the
// transposing helper below rely on this layout.
Raster make(const std::function<double(int x, int y)> &value)
{
    Raster l(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            l[y * 128 + x] = value(x, y);
    return l;
}

// A dark strip over rows [from, to) on a frame of luminance 200.
Raster rowStrip(int from, int to, double dark, double bright = 200)
{
    return make([=](int, int y) { return y >= from && y < to ? dark : bright; });
}

// Swaps x and y: the pixel at (x, y) is read from column y of row x. A strip along the top becomes
// one along the left side.
Raster transposed(const Raster &l)
{
    return make([&](int x, int y) { return l[x * 128 + y]; });
}

} // namespace

// The cut is the first row after the strip, 40 for rows 0 to 39. The contrast is 200 - 10 = 190,
// and a coverage of 1 means the border was found at every sampled position.
TEST(TechnicalAnalyzerBand, TopStripIsARowsBand)
{
    const auto band = TechnicalAnalyzer::band(rowStrip(0, 40, 10));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->axis, ExposureBand::Axis::rows);
    EXPECT_EQ(band->cut, 40);
    EXPECT_TRUE(band->nearStart);
    EXPECT_EQ(band->dark, 10);
    EXPECT_EQ(band->contrast, 190);
    EXPECT_EQ(band->coverage, 1);
}

// For a strip at the far end, the cut is the first dark row and nearStart is false. The cut is
// therefore always the border itself, and nearStart tells which side of it is dark.
TEST(TechnicalAnalyzerBand, BottomAndSideStripsKeepTheirEdge)
{
    const auto bottom = TechnicalAnalyzer::band(rowStrip(100, 128, 10));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->axis, ExposureBand::Axis::rows);
    EXPECT_EQ(bottom->cut, 100);
    EXPECT_FALSE(bottom->nearStart);

    const auto left = TechnicalAnalyzer::band(transposed(rowStrip(0, 40, 10)));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->axis, ExposureBand::Axis::columns);
    EXPECT_EQ(left->cut, 40);
    EXPECT_TRUE(left->nearStart);
}

// Each strip case breaks one condition while the others stay comfortable. The step of 30 has a
// ratio of 4, the ratio of 2.2 has a step of 60, and the dark side of 62 has a step of 188. A
// strip of 70 rows takes more than half of the 128.
TEST(TechnicalAnalyzerBand, FramesThatAreNoBand)
{
    struct Case {
        const char *name;
        Raster raster;
    };
    const Case cases[] = {
        { "uniform", make([](int, int) { return 90.0; }) },
        { "strip of 70 rows", rowStrip(0, 70, 10) },
        { "step of 30", rowStrip(0, 40, 10, 40) },
        { "bright side only 2.2 times the dark", rowStrip(0, 40, 50, 110) },
        { "dark side too light", rowStrip(0, 40, 62, 250) },
        { "equal strips mirrored top and bottom",
            make([](int, int y) { return y < 30 || y >= 98 ? 10.0 : 200.0; }) },
    };
    for (const Case &c : cases)
        EXPECT_FALSE(TechnicalAnalyzer::band(c.raster)) << c.name;
}

// Both strips are 30 rows high, but one is at 10 and the other at 40. Equal strips cancel the
// band, while here the darker one at the top is reported.
TEST(TechnicalAnalyzerBand, MirroredStripOfOtherDarknessLeavesTheBand)
{
    const auto band = TechnicalAnalyzer::band(make([](int, int y) {
        return y < 30 ? 10.0 : y >= 98 ? 40.0 : 200.0;
    }));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->cut, 30);
    EXPECT_TRUE(band->nearStart);
}

TEST(TechnicalAnalyzerBand, BorderMustBePresentAtFortyNineOfFiftyNinePositions)
{
    // No border at all in the columns of the first `broken` sample positions s = 5, 7, ...
    const auto withBroken = [](int broken) {
        return make(
            [broken](int x, int y) { return y < 40 && (x % 2 == 0 || x > 3 + 2 * broken) ? 10.0 : 200.0; });
    };
    // Removing the strip from odd columns up to x = 3 + 2 * 11 = 25 breaks positions 5 to 25,
    // which are 11 of 59. Even columns keep the strip, so the averages over the rows still show a
    // dark area.
    EXPECT_FALSE(TechnicalAnalyzer::band(withBroken(11))); // 48 of 59
    const auto band = TechnicalAnalyzer::band(withBroken(10)); // 49 of 59
    ASSERT_TRUE(band);
    EXPECT_EQ(band->cut, 40);
    EXPECT_DOUBLE_EQ(band->coverage, 49.0 / 59.0);
}

TEST(TechnicalAnalyzerBand, RowsWinATieWithColumns)
{
    // Symmetric under transposition: both axes find the same strength.
    const auto band
        = TechnicalAnalyzer::band(make([](int x, int y) { return x < 12 || y < 12 ? 10.0 : 200.0; }));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->axis, ExposureBand::Axis::rows);
    EXPECT_EQ(band->cut, 12);
}

namespace {

// Cells smeared horizontally: a smooth ramp along x, alternating rows across y.
Raster smearedCells(std::initializer_list<int> cells)
{
    // The captured initializer_list only refers to its elements. That works because make calls
    // this function for every pixel before it returns.
    return make([cells](int x, int y) {
        // Cells are numbered row by row in a 4 x 4 grid of 32 pixels. Pixel (40, 70) lies in cell
        // 2 * 4 + 1 = 9. Cells 5, 6, 9 and 10 form the centre.
        const int cell = (y / 32) * 4 + x / 32;
        for (int c : cells) {
            if (c == cell) {
                // Neighbours along x differ by 2, while rows jump: the values at lx = 0 run 0, 43,
                // 6. Cells not listed stay flat.
                const int lx = x % 32, ly = y % 32;
                return 2.0 * lx + 3.0 * ly + (ly % 2 ? 40.0 : 0.0);
            }
        }
        return 100.0;
    });
}

} // namespace

// Seven smeared cells are needed, but not just anywhere. Seven outer cells fail for lack of a
// centre cell, and four centre cells with three outer ones fail for lack of outer cells.
TEST(TechnicalAnalyzerSmear, NeedsSevenCellsWithCentreAndOuterCells)
{
    struct Case {
        const char *name;
        std::initializer_list<int> cells;
        bool smeared;
    };
    const Case cases[] = {
        { "2 centre + 5 outer", { 5, 6, 0, 1, 2, 3, 4 }, true },
        { "7 outer", { 0, 1, 2, 3, 4, 7, 8 }, false },
        { "4 centre + 3 outer", { 5, 6, 9, 10, 0, 1, 2 }, false },
        { "6 cells", { 5, 6, 0, 1, 2, 3 }, false },
        { "all 16", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, true },
    };
    // Turning the raster maps the centre cells onto each other (6 becomes 9) and outer cells onto
    // outer cells, so the expected result is the same for both directions.
    for (const Case &c : cases) {
        EXPECT_EQ(TechnicalAnalyzer::smear(smearedCells(c.cells)), c.smeared) << c.name;
        // The same pattern turned by 90 degrees is smeared vertically.
        EXPECT_EQ(TechnicalAnalyzer::smear(transposed(smearedCells(c.cells))), c.smeared)
            << c.name << " turned";
    }
}

TEST(TechnicalAnalyzerSmear, UniformFrameIsNotSmeared)
{
    EXPECT_FALSE(TechnicalAnalyzer::smear(make([](int, int) { return 128.0; })));
}
