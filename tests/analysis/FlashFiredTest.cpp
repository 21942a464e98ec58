/*
 * Runs a table of flash values through Intake::flashFired, covering numbers, a missing value,
 * other types and numbers that no integer can hold.
 */
#include "analysis/FlashFired.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FlashFired, IsBitZeroOfANumber)
{
    struct Case {
        std::optional<PropertyValue> flash;
        std::optional<bool> fired;
    };
    // 0x19 is 25, an odd number, so bit 0 is set; 0x10 is 16, so it is clear. -3 is odd too and
    // counts as fired.
    const Case cases[] = {
        { double(0x19), true },
        { double(0x10), false },
        { 1.0, true },
        { {}, std::nullopt },
        { PropertyValue(QStringLiteral("25")), std::nullopt },
        { OtherValue {}, std::nullopt },
        // Crafted values never reach an undefined conversion.
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { std::numeric_limits<double>::infinity(), std::nullopt },
        { -std::numeric_limits<double>::infinity(), std::nullopt },
        { 1e300, std::nullopt },
        { -3.0, true },
    };
    for (const Case &c : cases) {
        ExifDictionary exif;
        exif.flash = c.flash;
        EXPECT_EQ(Intake::flashFired(exif), c.fired);
    }
}
