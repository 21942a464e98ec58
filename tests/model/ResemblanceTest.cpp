/*
 * Checks Selection::resemblance, a distance between two photos' block lists where 0 means alike
 * and infinity means the lists cannot be compared. The last argument picks the measure: true
 * averages the gaps over the stored values, false compares one weighted brightness per cell. The
 * photos come from withBlocks, which fills in nothing but the blocks.
 */
#include "model/Resemblance.h"
#include "model/Photo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Photo withBlocks(QList<int> blocks)
{
    Photo photo;
    photo.blocks = std::move(blocks);
    return photo;
}

// 64 cells of a mid grey with a little structure, so no two cells are alike.
QList<int> signature()
{
    QList<int> blocks;
    for (int i = 0; i < 192; ++i)
        blocks.append(60 + (i * 7) % 130);
    return blocks;
}

TEST(Resemblance, IdenticalBlocksAreZeroInBothModes)
{
    const Photo a = withBlocks(signature());
    EXPECT_EQ(Selection::resemblance(a, a, true), 0.0);
    EXPECT_EQ(Selection::resemblance(a, a, false), 0.0);
}

TEST(Resemblance, OneRedDifferenceIsMeanOverValues)
{
    const Photo a = withBlocks(signature());
    QList<int> changed = signature();
    changed[3 * 10] += 30; // red of cell 10
    const Photo b = withBlocks(changed);

    // In colour mode the gap is 30 / 192 = 0.15625. In luma mode red carries a weight of 0.2126
    // and the mean is over cells: 30 * 0.2126 / 64 = 0.09965625.
    EXPECT_DOUBLE_EQ(Selection::resemblance(a, b, true), 0.15625);
    EXPECT_DOUBLE_EQ(Selection::resemblance(a, b, false), 0.09965625);
    EXPECT_EQ(Selection::resemblance(a, b, true), Selection::resemblance(b, a, true));
}

TEST(Resemblance, GreyVersionOfAColourFrameIsCloserInLuma)
{
    QList<int> colour;
    QList<int> grey;
    for (int cell = 0; cell < 64; ++cell) {
        const int r = cell % 2 ? 220 : 40, g = 120, b = cell % 2 ? 30 : 210;
        colour << r << g << b;
        // The two kinds of cell become 109 and 135. Rounding leaves luma gaps of about 0.49 and
        // 0.24, while the channels differ by about 64.3 on average.
        const int y = int(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b));
        grey << y << y << y;
    }
    const double colourAware = Selection::resemblance(withBlocks(colour), withBlocks(grey), true);
    const double luma = Selection::resemblance(withBlocks(colour), withBlocks(grey), false);
    EXPECT_GT(colourAware, 50.0);
    EXPECT_LT(luma, 1.0);
}

TEST(Resemblance, IncomparableSignaturesAreInfinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QList<int> full = signature();
    const struct {
        QList<int> a, b;
        const char *what;
    } cases[] = {
        { {}, full, "a empty" },
        { {}, {}, "both empty" },
        { full, full.mid(0, 96), "192 against 96" },
        // A stored file may hold a list cut inside a cell: never read past its end.
        { full.mid(0, 191), full.mid(0, 191), "partial cell" },
        { { 1 }, { 1 }, "one value" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Selection::resemblance(withBlocks(c.a), withBlocks(c.b), true), inf) << c.what;
        EXPECT_EQ(Selection::resemblance(withBlocks(c.a), withBlocks(c.b), false), inf) << c.what;
    }
}

TEST(Resemblance, ExtremeStoredValuesDoNotOverflow)
{
    // The gap is 4294967295, too large for int, so the values must be widened before they are
    // subtracted. A single cell is enough to compare.
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    const double colourAware
        = Selection::resemblance(withBlocks({ big, 0, 0 }), withBlocks({ small, 0, 0 }), true);
    EXPECT_DOUBLE_EQ(colourAware, (double(big) - double(small)) / 3.0);
}

} // namespace
