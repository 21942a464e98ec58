/*
 * Checks the numbers measured from a 128 × 128 raster, and the step that turns a picture of
 * another size into that raster. The pictures are painted so that each expected value can be
 * worked out by hand. Most tests hand measure() a picture that already has the raster's size; the
 * last one covers raster() itself.
 */
#include "analysis/FrameStatistics.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage filled(QRgb colour)
{
    QImage image(FrameStatistics::side, FrameStatistics::side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half one grey, right half another.
QImage halves(int left, int right)
{
    QImage image = filled(qRgb(left, left, left));
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is returned.
    QPainter(&image).fillRect(64, 0, 64, 128, QColor(right, right, right));
    return image;
}

} // namespace

TEST(FrameStatistics, BlackAndWhiteFramesAreClippedFlatAndMonochrome)
{
    for (const int grey : { 0, 255 }) {
        const auto m = FrameStatistics::measure(filled(qRgb(grey, grey, grey)));
        EXPECT_EQ(m.clipped, 1.0) << grey;
        EXPECT_NEAR(m.sharpness, 0.0, 1e-9) << grey;
        EXPECT_TRUE(m.monochrome) << grey;
        EXPECT_EQ(m.fingerprint, 0u) << grey;
        // 8 × 8 cells with three channels each make 192 values, all equal to the one grey.
        EXPECT_EQ(m.blocks, QList<int>(192, grey)) << grey;
        EXPECT_EQ(m.luminance.size(), 16384u);
    }
}

TEST(FrameStatistics, FingerprintMarksFallsFromLeftToRight)
{
    EXPECT_EQ(FrameStatistics::measure(halves(0, 255)).fingerprint, 0u);
    // All rows of the picture are alike, so each of the eight bytes carries the same single bit,
    // 0x10, for the one fall in the middle. The rise in the line above leaves no mark.
    EXPECT_EQ(FrameStatistics::measure(halves(255, 0)).fingerprint, 0x1010101010101010u);
}

TEST(FrameStatistics, ClippedCountsTheLargerOfDarkAndBright)
{
    // Luminance 3 is dark and 252 bright; 4 and 251 are neither.
    struct Case {
        int left, right;
        double clipped;
    };
    // With 3 and 252 half the pixels are dark and half are bright. The result is 0.5, the larger
    // share, and not their sum of 1.0.
    for (const Case c :
        { Case { 3, 252, 0.5 }, Case { 4, 251, 0.0 }, Case { 3, 128, 0.5 }, Case { 100, 252, 0.5 } }) {
        EXPECT_DOUBLE_EQ(FrameStatistics::measure(halves(c.left, c.right)).clipped, c.clipped)
            << c.left << "/" << c.right;
    }
}

TEST(FrameStatistics, MonochromeBelow163ColourfulPixels)
{
    // A pixel is colourful when its channels spread by 7 or more.
    struct Case {
        QRgb colour;
        int count;
        bool monochrome;
    };
    for (const Case c : { Case { qRgb(7, 0, 0), 162, true }, Case { qRgb(7, 0, 0), 163, false },
             Case { qRgb(6, 0, 0), 1000, true } }) {
        QImage image = filled(qRgb(0, 0, 0));
        // Fills row by row: 163 pixels take all of row 0 and 35 pixels of row 1.
        for (int j = 0; j < c.count; ++j)
            image.setPixel(j % 128, j / 128, c.colour);
        EXPECT_EQ(FrameStatistics::measure(image).monochrome, c.monochrome) << c.count;
    }
}

TEST(FrameStatistics, BlocksAreTruncatedChannelMeansCellByCell)
{
    QImage image = filled(0);
    // Red equals the column, green the row and blue is constant, so a swapped axis or channel
    // would show in the values below.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.setPixel(x, y, qRgb(x, y, 9));
    const auto blocks = FrameStatistics::measure(image).blocks;
    // Values lie at 3 × cell + channel, with cells counted along rows of eight. The size is
    // asserted first because the checks below index up to 191.
    ASSERT_EQ(blocks.size(), 192u);
    EXPECT_EQ(blocks[0], 7); // red of cell 0: columns 0-15, mean 7.5
    EXPECT_EQ(blocks[3 * 1], 23); // red of cell 1: columns 16-31
    EXPECT_EQ(blocks[3 * 8 + 1], 23); // green of cell 8: rows 16-31
    EXPECT_EQ(blocks[3 * 63 + 2], 9);
}

TEST(FrameStatistics, SharpnessIsTheMeanInteriorLaplacian)
{
    // The sum of absolute values is divided by the 126 × 126 = 15876 interior pixels.
    QImage image = filled(qRgb(0, 0, 0));
    image.setPixel(64, 64, qRgb(100, 100, 100));
    // 4 x 100 at the pixel and 100 at each of its four neighbours.
    EXPECT_NEAR(FrameStatistics::measure(image).sharpness, 800.0 / 15876.0, 1e-9);
    // The border row and column take no part.
    QImage edge = filled(qRgb(0, 0, 0));
    // This pixel lies in column 0, so only its right-hand neighbour, an interior pixel, sees it
    // and adds 100.
    edge.setPixel(0, 50, qRgb(100, 100, 100));
    EXPECT_NEAR(FrameStatistics::measure(edge).sharpness, 100.0 / 15876.0, 1e-9);
}

TEST(FrameStatistics, RasterStretchesToTheSquareOverBlack)
{
    // The 8:1 picture is stretched without keeping its proportions, so the colour seam stays in
    // the middle. The pixels read below lie far from it, where smoothing cannot mix the colours.
    QImage wide(512, 64, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QPainter(&wide).fillRect(256, 0, 256, 64, Qt::blue);
    const QImage r = FrameStatistics::raster(wide);
    ASSERT_EQ(r.size(), QSize(128, 128));
    EXPECT_EQ(r.pixel(10, 120), qRgb(255, 0, 0));
    EXPECT_EQ(r.pixel(120, 5), qRgb(0, 0, 255));

    // The hidden colour is white, so black in the result shows that alpha was applied and not just
    // dropped.
    QImage clear(300, 200, QImage::Format_ARGB32);
    clear.fill(qRgba(255, 255, 255, 0));
    EXPECT_EQ(FrameStatistics::raster(clear).pixel(64, 64), qRgb(0, 0, 0));

    // A raster-sized picture is taken pixel for pixel.
    QImage exact = filled(qRgb(1, 2, 3));
    // One odd pixel would be smeared by any resampling, which the comparison of whole images would
    // catch.
    exact.setPixel(5, 6, qRgb(200, 100, 50));
    EXPECT_EQ(FrameStatistics::raster(exact), exact);

    EXPECT_TRUE(FrameStatistics::raster(QImage()).isNull());
}
