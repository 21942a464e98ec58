/*
 * Checks that an id is written as upper-case text with hyphens and no braces, whatever form it was
 * parsed from.
 */
#include "model/UuidText.h"

#include <gtest/gtest.h>

TEST(UuidText, UpperCaseWithHyphensAndNoBraces)
{
    const struct {
        const char *id, *text;
    } cases[] = {
        { "{0f8e2b1c-3d4a-4b5c-9e6f-a1b2c3d4e5f6}", "0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6" },
        { "0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6", "0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6" },
        { "", "00000000-0000-0000-0000-000000000000" }, // the null id
    };
    for (const auto &c : cases)
        EXPECT_EQ(uuidText(QUuid(QString::fromLatin1(c.id))), QString::fromLatin1(c.text)) << c.id;
}
