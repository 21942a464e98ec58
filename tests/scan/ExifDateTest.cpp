#include "scan/ExifDate.h"

#include <gtest/gtest.h>

TEST(ExifDate, ReadsTheClockAsUtcSeconds)
{
    struct Case {
        const char *text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        { "2024:05:18 14:03:27", 737733807.0 },
        { "2024:05:18 14:03:27.123+02:00", 737733807.0 }, // bytes after the 19th are ignored
        { "2024:02:30 10:00:00", 730980000.0 }, // 30 February rolls into 1 March
        { "2001:01:01 00:00:00", 0.0 },
        { "2024:05:18 14:03", std::nullopt }, // too short
        { "2024-05-18 14:03:27", std::nullopt }, // other separators
        { "2024:13:01 10:00:00", std::nullopt }, // no month 13
        { "2024:05:00 10:00:00", std::nullopt }, // no day 0
        { "0000:00:00 00:00:00", std::nullopt }, // what cameras write for an unset clock
        { "", std::nullopt },
        { "    :  :     :  :  ", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Intake::parseExifDate(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(ExifDate, SubsecondsAreDigitsAfterTheDecimalPoint)
{
    struct Case {
        const char *text;
        std::optional<double> fraction;
    };
    const Case cases[] = {
        { "5", 0.5 }, { "50", 0.5 }, { "050", 0.05 }, { "", 0.0 }, { "5 ", std::nullopt },
        { " 5", std::nullopt }, { "-5", std::nullopt },
        { "5e3", std::nullopt }, // an exponent must not move the capture time by minutes
        { "５", std::nullopt }, // full-width digit
    };
    for (const Case &c : cases)
        EXPECT_EQ(Intake::parseExifSubseconds(QString::fromUtf8(c.text)), c.fraction) << c.text;
}
