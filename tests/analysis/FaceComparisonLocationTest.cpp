/*
 * Pins how a reference face is matched to one of several candidates: by the distance between
 * centres, within a tolerance that depends on the reference's height, for faces of similar size,
 * and only when no other candidate is nearly as close. Expected values are indexes into the
 * candidate list, or nothing.
 */
#include "analysis/FaceComparisonLocation.h"

#include <gtest/gtest.h>

namespace {

// A face whose centre is (cx, cy) measured from the top-left, `h` high and as wide.
Face centred(double cx, double cy, double h)
{
    Face f;
    f.w = h;
    f.h = h;
    f.x = cx - h / 2;
    // `Face` measures y from the bottom to the box's lower edge: cy 0.57 with h 0.2 gives 1 - 0.57
    // - 0.1 = 0.33.
    f.y = 1 - cy - h / 2;
    return f;
}

TEST(FaceComparisonLocation, PicksTheNearestUnlessTheRunnerUpIsAlmostAsNear)
{
    const Face reference = centred(0.5, 0.5, 0.2);
    struct Case {
        const char *what;
        QList<Face> candidates;
        std::optional<qsizetype> expected;
    };
    // The margin over the runner-up is no fixed gap: 0.050 against 0.070 is ambiguous with 0.020
    // between them, yet 0.0005 against 0.010 matches with 0.0095. In the single-candidate case the
    // first face is 0.20 away, beyond the tolerance of 0.16, so it does not compete with the
    // second at 0.12. The two size cases share the reference's centre, so only their height can
    // reject them.
    const Case cases[] = {
        { "0.050 and 0.070: ambiguous", { centred(0.55, 0.5, 0.2), centred(0.5, 0.57, 0.2) }, std::nullopt },
        { "0.0005 and 0.010: the first", { centred(0.5005, 0.5, 0.2), centred(0.51, 0.5, 0.2) }, 0 },
        { "0.050 and 0.080: the first", { centred(0.5, 0.58, 0.2), centred(0.55, 0.5, 0.2) }, 1 },
        { "a single accepted candidate", { centred(0.3, 0.5, 0.2), centred(0.62, 0.5, 0.2) }, 1 },
        { "too far: 0.17 with a tolerance of 0.16", { centred(0.67, 0.5, 0.2) }, std::nullopt },
        { "too small: 0.57 of the height", { centred(0.5, 0.5, 0.114) }, std::nullopt },
        { "too large: 1.73 of the height", { centred(0.5, 0.5, 0.346) }, std::nullopt },
        { "equal distances: ambiguous", { centred(0.45, 0.5, 0.2), centred(0.55, 0.5, 0.2) }, std::nullopt },
        { "none", {}, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FaceComparisonLocation::match(reference, c.candidates), c.expected) << c.what;
}

TEST(FaceComparisonLocation, ToleranceFollowsTheReferenceHeight)
{
    // h 0.1: tolerance 0.1; h 0.03: tolerance 0.06.
    EXPECT_EQ(FaceComparisonLocation::match(centred(0.5, 0.5, 0.1), { centred(0.59, 0.5, 0.1) }), 0);
    // Distance 0.11 just exceeds the tolerance of 0.1, where 0.09 above was within it.
    EXPECT_EQ(
        FaceComparisonLocation::match(centred(0.5, 0.5, 0.1), { centred(0.61, 0.5, 0.1) }), std::nullopt);
    // At this height the tolerance is twice the height, at 0.2 only 0.8 of it, so it does not
    // shrink in proportion: 0.055 passes and 0.065 fails.
    EXPECT_EQ(FaceComparisonLocation::match(centred(0.5, 0.5, 0.03), { centred(0.555, 0.5, 0.03) }), 0);
    EXPECT_EQ(
        FaceComparisonLocation::match(centred(0.5, 0.5, 0.03), { centred(0.565, 0.5, 0.03) }), std::nullopt);
}

} // namespace
