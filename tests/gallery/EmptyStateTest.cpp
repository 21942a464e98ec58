/*
 * Checks the symbol, heading, hint and conditions shown when a gallery view has no photos. Each
 * row feeds a filter, whether the project has bursts, and the active condition chips to
 * emptyStateTexts, then compares the whole result.
 */
#include "gallery/EmptyState.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(EmptyStateTest, TheHeadingFollowsTheFilterTheProjectAndTheConditions)
{
    const QStringList chips { QStringLiteral("情侣"), QStringLiteral("3 星及以上") };
    // The bursts flag matters under the burst filter alone: the review and similar rows also pass
    // false and still get the ordinary heading.
    struct Case {
        const char *name;
        GalleryStatus filter;
        bool bursts;
        QStringList chips;
        EmptyStateTexts texts;
    };
    const QString noBursts = QStringLiteral("没有检测到可靠的连拍节奏");
    const QString towardsSimilar = QStringLiteral("可以切到「相似画面」检查隔一段时间拍摄的相近照片。");
    // The chips are joined in their given order with a middle dot between them.
    const QString conditions = QStringLiteral("当前条件：情侣 · 3 星及以上");
    // The closing flag is true exactly in the rows with chips. Rows that stop after the heading
    // leave the remaining fields at their defaults, which must mean no hint and no conditions.
    const QList<Case> cases {
        { "keep", GalleryStatus::keep, true, {},
            { QStringLiteral("checkmark.circle"), QStringLiteral("此视图没有照片"), std::nullopt, std::nullopt, false } },
        { "narrowed", GalleryStatus::exclude, true, chips,
            { QStringLiteral("minus.circle"), QStringLiteral("没有照片符合当前筛选条件"), std::nullopt, conditions, true } },
        { "review", GalleryStatus::review, false, {},
            { QStringLiteral("questionmark.circle"), QStringLiteral("此视图没有照片"), std::nullopt, std::nullopt, false } },
        { "starred", GalleryStatus::starred, true, {}, { QStringLiteral("star"), QStringLiteral("此视图没有照片") } },
        { "all", GalleryStatus::all, true, {}, { QStringLiteral("square.grid.2x2"), QStringLiteral("此视图没有照片") } },
        { "similar", GalleryStatus::similar, false, {},
            { QStringLiteral("rectangle.on.rectangle"), QStringLiteral("此视图没有照片") } },
        { "bursts filtered away", GalleryStatus::burst, true, chips,
            { QStringLiteral("square.on.square"), QStringLiteral("没有照片符合当前筛选条件"), std::nullopt, conditions, true } },
        { "a project without bursts", GalleryStatus::burst, false, {},
            { QStringLiteral("square.on.square"), noBursts, towardsSimilar, std::nullopt, false } },
        // The burst heading wins over the chips; the conditions follow it.
        { "no bursts, narrowed", GalleryStatus::burst, false, chips,
            { QStringLiteral("square.on.square"), noBursts, towardsSimilar, conditions, true } },
    };
    // The row's name is printed on failure, since the loop shares one line.
    for (const Case &row : cases)
        EXPECT_EQ(emptyStateTexts(row.filter, row.bursts, row.chips), row.texts) << row.name;
}

} // namespace
