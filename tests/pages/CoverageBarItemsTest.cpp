/*
 * Checks coverageBarItems, which turns facts about a wedding day's coverage into the titles, rows
 * and texts of the bar, without any widgets. A case pairs its facts with a function that edits the
 * expected items of an empty day, so it states just what its facts change. The loop at the end
 * prepares that empty day, applies the edit and compares the result member by member.
 */
#include "pages/CoverageBarItems.h"

#include <gtest/gtest.h>

namespace {

// The default of 1 is what the rows show as 至少留 1.
MomentCoverage entry(WeddingMoment moment, QList<QString> photos, int kept, int requested = 1)
{
    return { .moment = moment, .photos = std::move(photos), .requested = requested, .kept = kept };
}

// The first photo's ID doubles as the sequence's ID: "s1" gives the photos "s1" and "s1-2". A
// moment of nullopt is a sequence in which none was recognised.
WeddingSequenceCoverage sequence(const QString &first, std::optional<WeddingMoment> moment)
{
    return {
        .id = first, .photos = { first, first + QStringLiteral("-2") }, .moment = moment, .started = {}
    };
}

// "未确认 · " and every moment of the day but `named`, in the day's order.
QString unplacedBut(const QList<WeddingMoment> &named)
{
    // Built from the enumeration instead of being spelled out, so the text keeps the day's order
    // whichever moments are left out.
    QStringList texts;
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        if (!named.contains(moment))
            texts.append(rawValue(moment));
    }
    return QStringLiteral("未确认 · ") + texts.join(QStringLiteral("、"));
}

struct CoverageCase {
    const char *name;
    CoverageFacts facts;
    std::function<void(CoverageBarItems &)> expected; // the items that differ from an empty day's
};

TEST(CoverageBarItemsTest, ItemsByCase)
{
    using PhotoRow = CoverageBarItems::PhotoRow;
    using FillRow = CoverageBarItems::FillRow;
    using CandidateRow = CoverageBarItems::CandidateRow;
    // A lookup of display names: IDs under "gone/" have none, others are cut to their last path
    // component, so "b" stays "b".
    const auto names = [](const QString &id) -> std::optional<QString> {
        if (id.startsWith(QStringLiteral("gone/")))
            return std::nullopt;
        return id.section(u'/', -1);
    };
    const CoverageCase cases[] = {
        { "no tags and no minimums: all 13 moments unplaced", {}, [](CoverageBarItems &) {} },
        { "sequences naming two moments offer them as candidates, in the day's order",
            { .moments = { entry(WeddingMoment::tea, { QStringLiteral("a"), QStringLiteral("b") }, 2) },
                .sequences = { sequence(QStringLiteral("s1"), WeddingMoment::fireworks),
                    sequence(QStringLiteral("s2"), std::nullopt),
                    sequence(QStringLiteral("s3"), WeddingMoment::tea),
                    sequence(QStringLiteral("s4"), WeddingMoment::vows),
                    sequence(QStringLiteral("s5"), WeddingMoment::fireworks) } },
            [](CoverageBarItems &items) {
                // Only tea has photos of its own; moments merely suggested by sequences do not
                // raise this number.
                items.checkTitle = QStringLiteral("环节检查 · 已识别 1 项");
                // Two photos, two kept, and none to review because the case gives no statuses.
                items.momentRows
                    = { PhotoRow { QStringLiteral("敬茶 · 拍到 2 · 已留 2 · 待复核 0 · 至少留 1"),
                        { QStringLiteral("a"), QStringLiteral("b") } } };
                // Five sequences give two rows: s2 names no moment, s3 names tea, which already
                // has photos, and s1 and s5 share fireworks. Vows comes first by the day's order,
                // although its sequence is listed later.
                items.candidateRows
                    = { CandidateRow { QStringLiteral("核对可能的誓词"), WeddingMoment::vows },
                          CandidateRow { QStringLiteral("核对可能的烟花"), WeddingMoment::fireworks } };
                // Moments offered as candidates leave this list too, so a moment is not shown in
                // both places.
                items.unplaced
                    = unplacedBut({ WeddingMoment::tea, WeddingMoment::vows, WeddingMoment::fireworks });
            } },
        { "a minimum of 3 without photos: a disabled row, a fill row and a missing text",
            { .moments = { entry(WeddingMoment::rings, {}, 0, 3) },
                .sequences = { sequence(QStringLiteral("s1"), WeddingMoment::rings) } },
            [](CoverageBarItems &items) {
                // The false disables the row, as there are no photos to show. The title keeps its
                // 0, because a minimum alone does not make a moment recognised.
                items.momentRows = { PhotoRow {
                    QStringLiteral("交换戒指 · 拍到 0 · 已留 0 · 待复核 0 · 至少留 3"), {}, false } };
                // No photo confirms the rings: a sequence recognised as them is worth checking.
                items.candidateRows
                    = { CandidateRow { QStringLiteral("核对可能的交换戒指"), WeddingMoment::rings } };
                items.unplaced = unplacedBut({ WeddingMoment::rings });
                // The count is what was asked for less what was kept: 3 - 0 = 3.
                items.fillRows
                    = { FillRow { QStringLiteral("交换戒指 · 缺 3 张"), WeddingMoment::rings, 3 } };
                items.missing = { QStringLiteral("交换戒指 3 张") };
                items.missingText = QStringLiteral("待补 交换戒指 3 张");
            } },
        { "the send-off short as a moment and as a section shows once; the texts sorted by code point",
            { .moments = { entry(WeddingMoment::tea, { QStringLiteral("t") }, 0),
                  entry(WeddingMoment::sendOff, { QStringLiteral("s1"), QStringLiteral("s2") }, 0, 2) },
                .sectionShortfalls = { QStringLiteral("送别 2 张"), QStringLiteral("婚礼仪式 1 张") },
                .statusByID = { { QStringLiteral("s1"), GalleryStatus::review },
                    { QStringLiteral("s2"), GalleryStatus::exclude },
                    { QStringLiteral("t"), GalleryStatus::review } },
                .review = 7 },
            [](CoverageBarItems &items) {
                items.checkTitle = QStringLiteral("环节检查 · 已识别 2 项");
                // The review number comes from the statuses of the moment's own photos: of the two
                // send-off frames s1 is under review and s2 excluded, hence 1.
                items.momentRows = {
                    PhotoRow { QStringLiteral("敬茶 · 拍到 1 · 已留 0 · 待复核 1 · 至少留 1"),
                        { QStringLiteral("t") } },
                    PhotoRow { QStringLiteral("送别 · 拍到 2 · 已留 0 · 待复核 1 · 至少留 2"),
                        { QStringLiteral("s1"), QStringLiteral("s2") } },
                };
                items.unplaced = unplacedBut({ WeddingMoment::tea, WeddingMoment::sendOff });
                // Fill rows come from moments, in the day's order; the ceremony section's
                // shortfall gives no row and appears in the missing texts alone.
                items.fillRows = { FillRow { QStringLiteral("敬茶 · 缺 1 张"), WeddingMoment::tea, 1 },
                    FillRow { QStringLiteral("送别 · 缺 2 张"), WeddingMoment::sendOff, 2 } };
                // 婚 U+5A5A, 敬 U+656C, 送 U+9001.
                items.missing = { QStringLiteral("婚礼仪式 1 张"), QStringLiteral("敬茶 1 张"),
                    QStringLiteral("送别 2 张") };
                items.missingText = QStringLiteral("待补 婚礼仪式 1 张、敬茶 1 张、送别 2 张");
                // The 7 is the review fact as given, not a count of the statuses, of which two are
                // review.
                items.reviewTitle = QStringLiteral("查看待复核 · 7 张");
            } },
        { "the sort is by code point, not by UTF-16 unit",
            { .sectionShortfalls = { QStringLiteral("\U00020000 1 张"), QStringLiteral("\uFFE5 1 张") } },
            [](CoverageBarItems &items) {
                // In UTF-16, U+20000 begins with the unit D840, which is below FFE5, so a plain
                // QString comparison would put it first. By code point FFE5 is the smaller.
                items.missing = { QStringLiteral("\uFFE5 1 张"), QStringLiteral("\U00020000 1 张") };
                items.missingText = QStringLiteral("待补 \uFFE5 1 张、\U00020000 1 张");
            } },
        { "groups nothing was kept of: a row per group with a known first photo, names as written",
            { .unkeptGroups
                = { PhotoGroup { QUuid(), { QStringLiteral("a/合影 %1 & 亲友.JPG"), QStringLiteral("b") } },
                    PhotoGroup { QUuid(), {} }, PhotoGroup { QUuid(), { QStringLiteral("gone/x.JPG") } } },
                .displayName = names },
            [](CoverageBarItems &items) {
                // The title counts all three groups, though two get no row: one has no photos and
                // the other's first photo has no known name.
                items.groupsTitle = QStringLiteral("多人同框未留 · 3 组");
                // The name holds "%1", which a later arg() call on the same string would take for
                // a placeholder; it has to come through unchanged.
                items.groupRows = { PhotoRow { QStringLiteral("合影 %1 & 亲友.JPG · 2 张 · 已留 0"),
                    { QStringLiteral("a/合影 %1 & 亲友.JPG"), QStringLiteral("b") } } };
            } },
    };
    for (const CoverageCase &test : cases) {
        SCOPED_TRACE(test.name);
        CoverageBarItems expected;
        // Set before the case's edit runs, so that a case can overwrite either.
        expected.checkTitle = QStringLiteral("环节检查 · 已识别 0 项");
        expected.unplaced = unplacedBut({});
        test.expected(expected);
        const CoverageBarItems items = coverageBarItems(test.facts);
        EXPECT_EQ(items.checkTitle, expected.checkTitle);
        EXPECT_EQ(items.momentRows, expected.momentRows);
        EXPECT_EQ(items.candidateRows, expected.candidateRows);
        EXPECT_EQ(items.unplaced, expected.unplaced);
        EXPECT_EQ(items.groupsTitle, expected.groupsTitle);
        EXPECT_EQ(items.groupRows, expected.groupRows);
        EXPECT_EQ(items.fillRows, expected.fillRows);
        EXPECT_EQ(items.missing, expected.missing);
        EXPECT_EQ(items.missingText, expected.missingText);
        EXPECT_EQ(items.reviewTitle, expected.reviewTitle);
    }
}

} // namespace
