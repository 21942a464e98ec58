/*
 * Checks the lists and counts a Desk derives from a job's decisions, plan, ratings and stars, and
 * the filters that narrow them. statusJob supplies one job in which each status has a known
 * answer, and the tests load it, set a filter and compare ids. The review list is cached per
 * status, so one test plants a false list to see when it is reused. Further tests cover resetting
 * the filters, the topics offered for a shooting type and the warning for too many kept photos.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "model/ShootingTypeThemes.h"
#include "workspace/Desk.h"

#include <QSignalSpy>

namespace {

// Photos 1-2 form a burst run; 1, 3 and 5 wait for review, 5 and 3 urgently (3 shot first); 2 and 6 are
// kept; 4 is unreadable.
WeddingJob statusJob()
{
    WeddingJob job = reviewJob({ 0, 0.3, 5, 10, 15, 20 });
    // The reasons below decide the urgency. Photo 1 mentions 优先复核 only after another word, so it
    // isn't urgent and is listed after 3 and 5, although it was shot first.
    for (int n : { 1, 3, 5 })
        (*job.plan)[id(n)].state = ProposalState::review;
    (*job.plan)[id(5)].reason = QStringLiteral("优先复核 · 核对眼睛");
    (*job.plan)[id(3)].reason = QStringLiteral("优先复核 · 核对焦点");
    (*job.plan)[id(1)].reason = QStringLiteral("复核 · 优先复核");
    job.decisions[id(2)] = ManualChoice::keep;
    job.decisions[id(6)] = ManualChoice::keep;
    // Photo 4 has no decision of its own; being unreadable is what puts it in the exclude list.
    job.photos[3].error = QStringLiteral("无法读取");
    // A rating overrides the star. Photos 1 and 2 are starred but rated 0 and -3, so they are not
    // in the starred list; photo 3 has no rating and counts by its star, and photo 6 counts by its
    // rating of 2.
    job.ratings = std::map<QString, int> { { id(1), 0 }, { id(2), -3 }, { id(6), 2 } };
    job.starredIDs = std::set<QString> { id(1), id(2), id(3) };
    return job;
}

TEST_F(DeskTest, StatusListsFollowCaptureOrderWithUrgentReviewsFirst)
{
    Desk desk(probe.services());
    EXPECT_EQ(desk.themes(), themes(ShootingType::general)) << "without a job";
    desk.setFilter(GalleryStatus::starred);
    EXPECT_TRUE(desk.statusIDs().isEmpty());

    desk.load(statusJob(), true);
    EXPECT_EQ(desk.count(GalleryStatus::all), 6) << "unreadable photos count";
    EXPECT_EQ(desk.count(GalleryStatus::burst), 2) << "photos, not runs";
    EXPECT_EQ(desk.count(GalleryStatus::review), 3);
    EXPECT_EQ(desk.count(GalleryStatus::keep), 2);

    const QList<std::pair<GalleryStatus, QList<QString>>> lists {
        { GalleryStatus::review, ids({ 3, 5, 1 }) },
        { GalleryStatus::keep, ids({ 2, 6 }) },
        { GalleryStatus::exclude, ids({ 4 }) },
        { GalleryStatus::starred, ids({ 3, 6 }) },
        { GalleryStatus::burst, ids({ 1, 2 }) },
        { GalleryStatus::all, ids({ 1, 2, 3, 4, 5, 6 }) },
    };
    for (const auto &[status, expected] : lists) {
        desk.setFilter(status);
        EXPECT_EQ(desk.statusIDs(), expected) << int(status);
    }

    // The review list is kept while what it is made from stays the same; a photo leaves it, or takes its
    // place in it, as its status changes.
    desk.idsByStatus[GalleryStatus::review] = ids({ 9 });
    // Photo 9 doesn't exist in this job, so the planted list can only come back if it was reused
    // and not worked out again.
    desk.setFilter(GalleryStatus::review);
    desk.load(*desk.job(), false);
    EXPECT_EQ(desk.statusIDs(), ids({ 9 })) << "an equal job keeps the list";
    desk.idsByStatus.clear();
    EXPECT_EQ(desk.statusIDs(), ids({ 3, 5, 1 }));
    WeddingJob next = *desk.job();
    next.decisions[id(5)] = ManualChoice::keep;
    // The changed decision must drop the cached list without a manual clear, unlike the step
    // before.
    desk.load(next, false);
    EXPECT_EQ(desk.statusIDs(), ids({ 3, 1 }));
    next.decisions.erase(id(5));
    // The manual review replaces the keep on photo 2. It isn't urgent in this list, so it follows
    // photo 1 in capture order, while photo 5 returns to its urgent place.
    next.decisions[id(2)] = ManualChoice::review;
    desk.load(next, false);
    EXPECT_EQ(desk.statusIDs(), ids({ 3, 5, 1, 2 }));
}

TEST_F(DeskTest, ClearingTheFiltersKeepsTheStatus)
{
    Desk desk(probe.services());
    desk.load(statusJob(), true);
    desk.setFilter(GalleryStatus::review);
    desk.setReviewTier(ReviewTier::compare);
    desk.setHideDeferredReviews(true);
    desk.setTopic(Topic::solo);
    desk.setMinimumRating(3);
    desk.setFileFormatFilter(QStringLiteral("JPG"));
    desk.setPersonFilter(QUuid::createUuid());
    desk.setUnassignedPeople(true);
    desk.setQuery(QStringLiteral("x"));
    desk.setCoverageIDs(QSet<QString> { id(1) });
    // The spies start after the setters above, so they count only what clearing emits.
    QSignalSpy changed(&desk, &Desk::galleryChanged);
    QSignalSpy query(&desk, &Desk::queryChanged);

    desk.clearGalleryFilters();
    // A key with just the status set stands for every other filter in it being back at its
    // default.
    EXPECT_EQ(desk.galleryKey(), GalleryFilterKey { .status = GalleryStatus::review });
    EXPECT_EQ(desk.reviewTier(), std::nullopt);
    EXPECT_FALSE(desk.hideDeferredReviews());
    EXPECT_EQ(changed.size(), 15);
    EXPECT_EQ(query.size(), 1);

    // The two tea sequences are kept apart by another moment, to show that the candidates are
    // gathered from all matching sequences and not just the first.
    desk.weddingSequences = {
        WeddingSequenceCoverage { .photos = ids({ 1, 2 }), .moment = WeddingMoment::tea },
        WeddingSequenceCoverage { .photos = ids({ 5, 6 }), .moment = WeddingMoment::entrance },
        WeddingSequenceCoverage { .photos = ids({ 3, 4 }), .moment = WeddingMoment::tea },
    };
    desk.setQuery(QStringLiteral("x"));
    desk.viewWeddingCandidates(WeddingMoment::tea);
    EXPECT_EQ(desk.filter(), GalleryStatus::all);
    EXPECT_TRUE(desk.query().isEmpty());
    EXPECT_EQ(desk.coverageIDs(), (QSet<QString> { id(1), id(2), id(3), id(4) }));
    EXPECT_EQ(desk.galleryIDs(), ids({ 1, 2, 3, 4 }));
    desk.viewWeddingCandidates(WeddingMoment::preparation);
    // No sequence has this moment. The empty set still acts as a filter and matches nothing,
    // instead of letting every photo through.
    EXPECT_EQ(desk.coverageIDs(), QSet<QString>());
    EXPECT_TRUE(desk.galleryIDs().isEmpty());
}

TEST_F(DeskTest, TopicListsFollowTheShootingType)
{
    Desk desk(probe.services());
    WeddingJob job = statusJob();
    desk.load(job, true);
    EXPECT_EQ(desk.themes(), themes(ShootingType::wedding)) << "a job without a type is a wedding";
    job.shootingType = ShootingType::portrait;
    desk.load(job, true);
    EXPECT_EQ(desk.themes(), themes(ShootingType::portrait));
    // Bride has the highest count but is no portrait theme, and group has no photos, so both are
    // left out. Solo precedes couple despite its lower count.
    desk.projectTopicCounts
        = { { Topic::couple, 2 }, { Topic::solo, 1 }, { Topic::bride, 3 }, { Topic::group, 0 } };
    EXPECT_EQ(desk.recognizedTopics(), (QList<Topic> { Topic::solo, Topic::couple }))
        << "in the type's order";
}

TEST_F(DeskTest, OverCapOnlyAboveTheCap)
{
    // Being over needs the cap mode and more kept photos than the count: 2 kept against 1 is over,
    // 2 against 2 is not. The other modes never report it here, even with a count of 1.
    struct Case {
        QuantityMode mode;
        int count;
        bool over;
    };
    // Two photos are kept.
    const QList<Case> cases {
        { QuantityMode::cap, 1, true },
        { QuantityMode::cap, 2, false },
        { QuantityMode::target, 1, false },
        { QuantityMode::range, 1, false },
        { QuantityMode::unlimited, 1, false },
    };
    Desk desk(probe.services());
    EXPECT_FALSE(desk.overCap());
    for (const Case &item : cases) {
        WeddingJob job = statusJob();
        job.rules.quantity = item.mode;
        job.rules.count = item.count;
        job.rules.upper = 5;
        desk.load(job, true);
        EXPECT_EQ(desk.overCap(), item.over) << int(item.mode) << ' ' << item.count;
    }
}

} // namespace
