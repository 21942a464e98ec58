/*
 * Pins the stored texts of the label presets and the label each preset gives a Finder colour, so
 * that a changed text or a reordered preset fails here.
 */
#include "delivery/XMPLabelPreset.h"

#include <gtest/gtest.h>

TEST(XMPLabelPreset, OnlyTheThreeStoredTextsArePresets)
{
    // Matching is exact: ASCII parentheses in place of the full-width ones, a lower-case first
    // letter or an empty text give no preset.
    const struct {
        const char *text;
        std::optional<XMPLabelPreset> preset;
    } cases[] = {
        { "Adobe Bridge（中文默认）", XMPLabelPreset::bridgeCN },
        { "Adobe Bridge（英文默认）", XMPLabelPreset::bridgeEN },
        { "Lightroom Classic（色名）", XMPLabelPreset::lightroom },
        { "Adobe Bridge(中文默认)", std::nullopt },
        { "Lightroom Classic(色名)", std::nullopt },
        { "adobe bridge（中文默认）", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(fromRawValue<XMPLabelPreset>(text), c.preset) << c.text;
        // Known texts must also convert back unchanged, so a stored value survives reading and
        // writing.
        if (c.preset) {
            EXPECT_EQ(rawValue(*c.preset), text);
        }
    }
    EXPECT_EQ(allCases<XMPLabelPreset>(),
        QList<XMPLabelPreset>(
            { XMPLabelPreset::bridgeCN, XMPLabelPreset::bridgeEN, XMPLabelPreset::lightroom }));
}

TEST(XMPLabelPreset, LabelTable)
{
    // bridgeCN, bridgeEN, lightroom; nullptr: no label in that vocabulary.
    const struct {
        FinderColor color;
        // The columns follow the numeric order of the presets, because the loop below casts 0, 1
        // and 2 to XMPLabelPreset.
        const char *labels[3];
    } table[] = {
        { FinderColor::red, { "选择", "Select", "Red" } },
        { FinderColor::orange, { "第二", "Second", "Orange" } },
        { FinderColor::yellow, { "第二", "Second", "Yellow" } },
        { FinderColor::green, { "批准", "Approved", "Green" } },
        { FinderColor::blue, { "审阅", "Review", "Blue" } },
        { FinderColor::purple, { "待办", "To Do", "Purple" } },
        { FinderColor::gray, { nullptr, nullptr, "Gray" } },
    };
    for (const auto &row : table) {
        for (int preset = 0; preset < 3; ++preset) {
            const std::optional<QString> label = XMPLabelPresets::label(XMPLabelPreset(preset), row.color);
            // A null entry expects no value at all, which is not the same as an empty label; gray
            // has a label only in the third column.
            const std::optional<QString> expected
                = row.labels[preset] ? std::optional(QString::fromUtf8(row.labels[preset])) : std::nullopt;
            EXPECT_EQ(label, expected) << rawValue(row.color).toStdString() << " " << preset;
        }
    }
}
