/*
 * Pins how gallery status, stars, replaced photos and origin labels are worked out from two
 * sources: the manual records in the job and the automatic plan, a map of proposals by photo id.
 * Manual records generally outrank the plan, but an unreadable photo is excluded whatever was
 * decided. The lookups go by id and also answer for ids that have no photo in the job or no entry
 * in the plan.
 */
#include "QtPrinters.h"

#include "model/PhotoStatus.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

namespace {

Proposal proposal(ProposalState state)
{
    return Proposal { .state = state };
}

} // namespace

TEST(PhotoStatus, GalleryStatusFirstRuleThatApplies)
{
    WeddingJob job;
    Photo unreadable;
    unreadable.path = "bad.CR3";
    unreadable.error = QStringLiteral("无法读取");
    Photo fine;
    fine.path = "fine.CR3";
    job.photos = { unreadable, fine };
    // gone.CR3 and kept.CR3 are decided but have no photo in the job. For kept.CR3 the plan says
    // technical, so its keep status can come from the decision alone.
    job.decisions = { { "bad.CR3", ManualChoice::keep }, { "fine.CR3", ManualChoice::review },
        { "gone.CR3", ManualChoice::exclude }, { "kept.CR3", ManualChoice::keep } };
    const std::map<QString, Proposal> plan
        = { { "fine.CR3", proposal(ProposalState::keep) }, { "kept.CR3", proposal(ProposalState::technical) },
              { "k", proposal(ProposalState::keep) }, { "r", proposal(ProposalState::review) },
              { "a", proposal(ProposalState::alternate) }, { "t", proposal(ProposalState::technical) } };

    // The ids k, r, a and t have neither a photo nor a decision, so the proposal decides:
    // alternate and technical both end as exclude. An id found nowhere is excluded too.
    const struct {
        const char *id;
        GalleryStatus status;
    } cases[] = {
        { "bad.CR3", GalleryStatus::exclude }, // unreadable beats the decision to keep
        { "fine.CR3", GalleryStatus::review }, // the decision beats the proposal
        { "gone.CR3", GalleryStatus::exclude }, // a decision on an id without a photo still counts
        { "kept.CR3", GalleryStatus::keep },
        { "k", GalleryStatus::keep },
        { "r", GalleryStatus::review },
        { "a", GalleryStatus::exclude },
        { "t", GalleryStatus::exclude },
        { "none", GalleryStatus::exclude },
    };
    for (const auto &c : cases)
        EXPECT_EQ(galleryStatus(job, c.id, plan), c.status) << c.id;
    // Given the record itself, the status is the same.
    EXPECT_EQ(galleryStatus(job, unreadable, plan), GalleryStatus::exclude);
    EXPECT_EQ(galleryStatus(job, fine, plan), GalleryStatus::review);
}

TEST(PhotoStatus, RatingClampsAndOutranksTheStar)
{
    WeddingJob job;
    // Stored ratings are held to 0 through 5, so 7 gives 5 and -1 gives 0. A stored 0 still counts
    // as a rating: "zero" stays at 0 although it is starred, while "starred", without a rating,
    // gets 1.
    job.ratings = std::map<QString, int> { { "seven", 7 }, { "minus", -1 }, { "zero", 0 }, { "three", 3 } };
    job.starredIDs = std::set<QString> { "zero", "starred" };
    const struct {
        const char *id;
        int stars;
    } cases[]
        = { { "seven", 5 }, { "minus", 0 }, { "zero", 0 }, { "three", 3 }, { "starred", 1 }, { "plain", 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(rating(job, c.id), c.stars) << c.id;
    EXPECT_EQ(rating(WeddingJob {}, "x"), 0);
}

TEST(PhotoStatus, ReplacedPhotosAreSortedOnlyWithManualReplacements)
{
    WeddingJob job;
    std::map<QString, Proposal> plan = { { "keeper", proposal(ProposalState::keep) } };
    plan["keeper"].replacedIDs = QList<QString> { "z", "IMG_10", "b" };
    EXPECT_EQ(replacedPhotos(job, "keeper", plan), (QList<QString> { "z", "IMG_10", "b" }));
    EXPECT_TRUE(replacedPhotos(job, "other", plan).isEmpty());

    // An empty manual map acts like an absent one, so the plan's own order is kept.
    job.manualReplacements = std::map<QString, QString> {};
    EXPECT_EQ(replacedPhotos(job, "keeper", plan), (QList<QString> { "z", "IMG_10", "b" }));

    // The map runs from the replaced photo to the one replacing it. b is in both the plan and this
    // map and must be listed once. The merged list is sorted by character, which puts IMG_10
    // before IMG_9 and capitals before small letters.
    job.manualReplacements
        = std::map<QString, QString> { { "b", "keeper" }, { "IMG_9", "keeper" }, { "y", "other" } };
    EXPECT_EQ(replacedPhotos(job, "keeper", plan), (QList<QString> { "IMG_10", "IMG_9", "b", "z" }));
    // The plan has no entry for "other", so its list comes from the manual map alone.
    EXPECT_EQ(replacedPhotos(job, "other", plan), (QList<QString> { "y" }));
}

TEST(PhotoStatus, OriginLabels)
{
    WeddingJob job;
    job.decisions = { { "decided", ManualChoice::exclude } };
    std::map<QString, Proposal> plan;
    plan["decided"] = proposal(ProposalState::keep);
    plan["replacing"] = proposal(ProposalState::keep);
    plan["replacing"].replacedIDs = QList<QString> { "x" };
    // Both marks are set here, which shows that replacing a photo outranks filling a coverage gap
    // in the label.
    plan["replacing"].coveragePick = true;
    plan["emptyList"] = proposal(ProposalState::keep);
    // An empty list doesn't count as replacing anything, so the comparison reference gives the
    // label.
    plan["emptyList"].replacedIDs = QList<QString> {};
    plan["emptyList"].comparisonReference = "x";
    plan["coverage"] = proposal(ProposalState::keep);
    plan["coverage"].coveragePick = true;
    plan["notCoverage"] = proposal(ProposalState::keep);
    // An explicit false reads like an absent mark and leaves the plain automatic label.
    plan["notCoverage"].coveragePick = false;
    const struct {
        const char *id;
        const char *origin;
    } cases[] = {
        { "decided", "摄影师决定" },
        { "unplanned", "无自动记录" },
        { "replacing", "替代入选" },
        { "coverage", "覆盖补位" },
        { "notCoverage", "自动建议" },
        { "emptyList", "对照备选" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(origin(job, c.id, plan), QString::fromUtf8(c.origin)) << c.id;
}
