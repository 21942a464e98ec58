#include "model/PlainTextOrder.h"

#include <gtest/gtest.h>

TEST(PlainTextOrder, ComparesNormalisedCodePoints)
{
    const QString composed = QStringLiteral("caf\u00E9"), decomposed = QStringLiteral("cafe\u0301");
    EXPECT_EQ(plainTextCompare(composed, decomposed), 0);
    EXPECT_FALSE(plainTextLess(composed, decomposed));

    const struct {
        QString less;
        QString more;
    } cases[] = {
        { "IMG_10.CR3", "IMG_9.CR3" }, // digit by digit, not by value
        { "B.jpg", "a.jpg" }, // case counts
        { "a", "ab" },
        { "", "a" },
        // U+FF5E is below U+1F600 as code points, though not as UTF-16 units.
        { QStringLiteral("\uFF5E"), QString::fromUcs4(U"\U0001F600") },
        { QString::fromUcs4(U"x\U00010000"), QString::fromUcs4(U"x\U00010001") },
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(plainTextLess(c.less, c.more)) << c.less.toStdString();
        EXPECT_FALSE(plainTextLess(c.more, c.less)) << c.less.toStdString();
    }
}
