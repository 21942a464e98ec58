/*
 * Checks that a thrown CullError returns its text unchanged, as QString and as UTF-8.
 */
#include "model/CullError.h"

#include <gtest/gtest.h>

TEST(CullError, CarriesItsMessageUnchanged)
{
    try {
        throw CullError(QStringLiteral("无法读取项目列表。"));
    } catch (const CullError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("无法读取项目列表。"));
        EXPECT_STREQ(e.what(), "无法读取项目列表。");
    }
}
