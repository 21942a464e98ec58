#include "analysis/FlashFired.h"

#include <gtest/gtest.h>

TEST(FlashFired, IsBitZeroOfANumber)
{
    struct Case {
        std::optional<PropertyValue> flash;
        std::optional<bool> fired;
    };
    const Case cases[] = {
        { double(0x19), true },
        { double(0x10), false },
        { 1.0, true },
        { {}, std::nullopt },
        { PropertyValue(QStringLiteral("25")), std::nullopt },
        { OtherValue {}, std::nullopt },
    };
    for (const Case &c : cases) {
        ExifDictionary exif;
        exif.flash = c.flash;
        EXPECT_EQ(Intake::flashFired(exif), c.fired);
    }
}
