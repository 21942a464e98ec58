/*
 * Checks byteCountText, which writes sizes in decimal units, where 1000 bytes make 1 KB.
 */
#include "model/ByteCountText.h"

#include <gtest/gtest.h>

TEST(ByteCountText, DecimalUnitsWithTheirOwnPrecision)
{
    // KB has no decimals, MB up to one, GB up to two; 999999 rounds to 1000 KB and so becomes 1
    // MB.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        { 0, "Zero KB" },
        { 1, "1 byte" },
        { 999, "999 bytes" },
        { 1000, "1 KB" },
        { 1499, "1 KB" },
        { 824000, "824 KB" },
        { 999999, "1 MB" },
        { 1500000, "1.5 MB" },
        { 2000000, "2 MB" },
        { 1234567890, "1.23 GB" },
        { 5000000000000, "5 TB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(byteCountText(c.bytes).toStdString(), c.text) << c.bytes;
}
