#include "model/PixelCrop.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PixelCrop, FlipsToATopLeftOriginRoundsOutwardAndClips)
{
    const struct {
        double x, y, w, h;
        QRect expected;
    } cases[] = {
        { 0.25, 0.5, 0.5, 0.25, QRect(100, 50, 200, 50) }, // exact: top = (1 - 0.5 - 0.25) * 200
        { 0.101, 0.101, 0.2, 0.2, QRect(40, 139, 81, 41) }, // fractions widen the box on every side
        { -0.1, -0.1, 0.3, 0.3, QRect(0, 160, 80, 40) }, // clipped at the left and bottom edges
        { 0.9, 0.9, 0.3, 0.3, QRect(360, 0, 40, 20) }, // clipped at the right and top edges
        { 1.2, 0.2, 0.1, 0.1, QRect() }, // wholly outside
        { 0.2, 0.2, 0, 0.1, QRect() }, // no width
    };
    for (const auto &c : cases)
        EXPECT_EQ(pixelCrop(c.x, c.y, c.w, c.h, QSize(400, 200)), c.expected) << c.x << " " << c.y;
}

TEST(PixelCrop, PixelRectRoundsOutwardAndClipsToTheImage)
{
    const QSize size(100, 50);
    EXPECT_EQ(pixelRect(10.2, 5.7, 20.1, 3.2, size), QRect(10, 5, 21, 4));
    EXPECT_EQ(pixelRect(-5.5, -1, 20, 100, size), QRect(0, 0, 15, 50));
    EXPECT_TRUE(pixelRect(120, 10, 5, 5, size).isEmpty());
    EXPECT_TRUE(pixelRect(10, 10, 0, 5, size).isEmpty());
    EXPECT_TRUE(pixelRect(NAN, 10, 5, 5, size).isEmpty());
    EXPECT_TRUE(pixelRect(10, 10, INFINITY, 5, size).isEmpty());
}
