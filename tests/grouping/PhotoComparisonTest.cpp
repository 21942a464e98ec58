/*
 * Checks that a comparison collects candidates over repeated calls, dropping duplicates and the
 * reference itself, while its member set includes the reference.
 */
#include "grouping/PhotoComparison.h"

#include "../model/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoComparison, CandidatesAreUniqueNeverTheReferenceInFirstOrder)
{
    const ReviewEvidence evidence { .queue = { "x", "z" } };
    PhotoComparison comparison("ref", evidence);
    comparison.append({ "x", "y", "x", "ref" });
    comparison.append({ "y", "z" });
    EXPECT_EQ(comparison.candidates, (QList<QString> { "x", "y", "z" }));
    EXPECT_EQ(comparison.members, (QSet<QString> { "ref", "x", "y", "z" }));
    EXPECT_EQ(comparison.review, evidence);
    // The id identifies the comparison, not its reference, so it differs here.
    EXPECT_NE(comparison.id, PhotoComparison("ref").id);
}

} // namespace
