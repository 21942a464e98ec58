/*
 * Checks the conversion from Unix time to the stored form, seconds since 2001-01-01 UTC, for plain
 * seconds and for file times. Both subtract 978307200, so earlier moments become negative.
 */
#include "model/StoredDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(StoredDate, UnixTimesBecomeSecondsSince2001)
{
    const auto unixSeconds = [](int year, int month, int day, int hour, int minute, int second) {
        return double(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc())
                          .toSecsSinceEpoch());
    };
    const struct {
        double unix, stored;
    } cases[] = {
        { unixSeconds(2001, 1, 1, 0, 0, 0), 0 },
        { 0, -978307200 },
        { unixSeconds(2024, 5, 18, 14, 3, 27), 737733807 },
        { unixSeconds(2024, 5, 18, 14, 3, 27) + 0.25, 737733807.25 }, // fractions pass through exactly
        { unixSeconds(2000, 12, 31, 23, 59, 59), -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredDate::fromUnixSeconds(c.unix), c.stored) << c.unix;
}

TEST(StoredDate, FileTimesKeepTheirFractionOfASecond)
{
    const struct {
        timespec time;
        double stored;
    } cases[] = {
        { { 978307200, 0 }, 0 },
        { { 978307200, 500000000 }, 0.5 },
        { { 1716041007, 250000000 }, 737733807.25 },
        { { 978307199, 999000000 }, -0.001 },
    };
    // Allows a few units in the last place. For the -0.001 case the seconds must be reduced before
    // the nanoseconds are added: near 978307200 doubles lie about 1.2e-7 apart, too coarse for
    // this check.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(StoredDate::fromFileTime(c.time), c.stored)
            << c.time.tv_sec << "." << c.time.tv_nsec;
}
