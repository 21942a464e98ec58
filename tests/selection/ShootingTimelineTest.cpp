/*
 * Checks how timeline() cuts a set of photos into passages, each a list of photo IDs. A table of
 * cases feeds one parameterised test, which compares the whole nested list, so both the cuts and
 * the order inside a passage count. Many rows sit on either side of a limit: a gap of 12 s, a span
 * of 29 s from the passage's first frame, and the look against the latest and the first frame. The
 * last rows cover sorting, empty input and frames that can't be used.
 */
#include "SequenceFixtures.h"

#include "selection/ShootingTimeline.h"

#include <gtest/gtest.h>

namespace {

using Sequences = QList<QList<QString>>;
using SceneSelection::timeline;

// The photos may be listed in any order; expected gives the IDs of each passage by capture time,
// with equal times in ID order.
struct TimelineCase {
    const char *name;
    QList<Photo> photos;
    Sequences expected;
};

class Timeline : public testing::TestWithParam<TimelineCase> { };

TEST_P(Timeline, CutsPassages)
{
    EXPECT_EQ(timeline(GetParam().photos), GetParam().expected);
}

// Greys: frames of grey 100 against grey 130 differ by 30, above both look-change bounds.
INSTANTIATE_TEST_SUITE_P(SceneSelection, Timeline,
    testing::Values(
        TimelineCase { "TenSecondsApartUntilTheSpanReaches29",
            { shot("a", 0), shot("b", 10), shot("c", 20), shot("d", 30) }, { { "a", "b", "c" }, { "d" } } },
        TimelineCase { "SpanJustBelow29", { shot("a", 0), shot("b", 10), shot("c", 20), shot("d", 28.5) },
            { { "a", "b", "c", "d" } } },
        TimelineCase { "SpanOf29Opens", { shot("a", 0), shot("b", 10), shot("c", 20), shot("d", 29) },
            { { "a", "b", "c" }, { "d" } } },
        TimelineCase { "GapOf12Splits", { shot("a", 0), shot("b", 12) }, { { "a" }, { "b" } } },
        TimelineCase { "GapOf11Point9Joins", { shot("a", 0), shot("b", 11.9) }, { { "a", "b" } } },
        TimelineCase { "AnyLookJoinsWhileSettling", { shot("a", 0), shot("b", 3, 250), shot("c", 4.5, 0) },
            { { "a", "b", "c" } } },
        TimelineCase { "ChangedLookOpensOnceSettled", { shot("a", 0), shot("b", 2), shot("c", 5, 130) },
            { { "a", "b" }, { "c" } } },
        TimelineCase {
            "LatestWithin29Joins", { shot("a", 0), shot("b", 2), shot("c", 5, 129) }, { { "a", "b", "c" } } },
        // c differs by 40 from the latest frame b, but by 24 (then 25) from the first frame a.
        TimelineCase { "FirstWithin24Joins", { shot("a", 0), shot("b", 3, 164), shot("c", 6, 124) },
            { { "a", "b", "c" } } },
        TimelineCase { "FirstAbove24Opens", { shot("a", 0), shot("b", 3, 165), shot("c", 6, 125) },
            { { "a", "b" }, { "c" } } },
        TimelineCase { "FirstAt24Point5Opens",
            { shot("a", 0), shot("b", 3, 164), halfStepBrighter(shot("c", 6), 24) },
            { { "a", "b" }, { "c" } } },
        TimelineCase { "WithoutBlocksOpensOnceSettled",
            {
                shot("a", 0),
                [] {
                    // b and c keep the default grey 100, so only the missing blocks can matter. At
                    // 4 s b still joins, since a passage that has not settled takes any look.
                    Photo plain = shot("b", 4);
                    plain.blocks.clear();
                    return plain;
                }(),
                [] {
                    // The gap is only 2 s and the span of 6 s far below 29 s, yet without blocks
                    // there is no look to match, so c opens a passage.
                    Photo plain = shot("c", 6);
                    plain.blocks.clear();
                    return plain;
                }(),
            },
            { { "a", "b" }, { "c" } } },
        TimelineCase {
            "EqualTimesByPhotoID", { shot("b", 0), shot("a", 0), shot("c", 1) }, { { "a", "b", "c" } } },
        TimelineCase {
            "SortedByTime", { shot("c", 40), shot("b", 5), shot("a", 0) }, { { "a", "b" }, { "c" } } },
        TimelineCase { "OnePhoto", { shot("a", 0) }, { { "a" } } }, TimelineCase { "NoPhotos", {}, {} },
        // Left out: no capture time, a read error, a nearly blank frame. They neither join nor split.
        TimelineCase { "UnusableFramesLeftOut",
            {
                shot("a", 0),
                shot("b", std::nullopt),
                [] {
                    // Grey 250 at 8 s would open a passage if this frame counted. With b, c and d
                    // left out, e stands 11 s after a, under the 12 s gap, and joins it.
                    Photo failed = shot("c", 8, 250);
                    failed.error = QStringLiteral("读取失败");
                    return failed;
                }(),
                blank(shot("d", 9, 250)),
                shot("e", 11),
            },
            { { "a", "e" } } },
        TimelineCase { "OnlyUnusableFrames", { shot("b", std::nullopt), blank(shot("d", 9)) }, {} }),
    [](const testing::TestParamInfo<TimelineCase> &info) { return std::string(info.param.name); });

} // namespace
