#include "shell/IconGrid.h"

#include <gtest/gtest.h>

// As many columns of the minimum width and its gap as fit, sharing the width out; one at least.
TEST(IconGridTest, TheSlotsShareTheWidthOut)
{
    const struct {
        int width;
        QSize slot;
    } cases[] = {
        { 500, { 125, 107 } }, // four columns of 118 with 7 after each
        { 230, { 115, 107 } }, // two of exactly 108
        { 229, { 229, 107 } }, // one, as wide as the width
        { 60, { 115, 107 } }, // narrower than one slot: one slot
    };
    for (const auto &c : cases)
        EXPECT_EQ(iconGridSlot(c.width, 108, 7, 100), c.slot) << c.width;
}
