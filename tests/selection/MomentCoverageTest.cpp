/*
 * Checks how a job's tagged photos and a plan become one entry per wedding moment, with its
 * photos, the number requested and the number kept, and how sections below their minimum become
 * short text lines. TaggedJob holds the job and the plan side by side, and the tests change rules
 * or decisions between calls and expect the next answer to follow. The last test carries a single
 * job through a chain of changes to show that remembered moment members stay equal to freshly
 * derived ones, so the order of its steps matters.
 */
#include "SelectionFixtures.h"

#include "model/PhotoTags.h"
#include "selection/MomentCoverage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Topics = QList<Topic>;
constexpr auto keep = ProposalState::keep;
constexpr auto alternate = ProposalState::alternate;

// Keeps the order of the entries, so a comparison also checks which moment comes first.
QList<WeddingMoment> momentsOf(const QList<MomentCoverage> &coverage)
{
    QList<WeddingMoment> moments;
    for (const MomentCoverage &entry : coverage)
        moments.append(entry.moment);
    return moments;
}

} // namespace

TEST(MomentCoverage, OnlyWeddingsAndUntypedJobsAreCovered)
{
    TaggedJob tagged;
    tagged.add("a.jpg", { Topic::vows }, keep);
    tagged.job.rules.sectionMinimums = { { WeddingSection::ceremony, 2 } };

    // The vows photo and the ceremony minimum are both in place, so the empty answers come from
    // the job type alone.
    tagged.job.shootingType = ShootingType::portrait;
    EXPECT_TRUE(momentCoverage(tagged.job, tagged.plan).isEmpty());
    EXPECT_TRUE(sectionShortfalls(tagged.job, tagged.plan).isEmpty());

    // A job without a type is treated as a wedding. One of the two ceremony photos asked for is
    // kept, so the shortfall is 2 - 1 = 1.
    tagged.job.shootingType.reset();
    EXPECT_EQ(momentsOf(momentCoverage(tagged.job, tagged.plan)), QList { WeddingMoment::vows });
    EXPECT_EQ(sectionShortfalls(tagged.job, tagged.plan), QList<QString> { "婚礼仪式 1 张" });
}

TEST(MomentCoverage, NoEntriesWithoutMomentTagsOrMomentMinimums)
{
    TaggedJob tagged;
    tagged.add("a.jpg", { Topic::bride }, keep);
    tagged.add("b.jpg", { Topic::vows, Topic::backstage }, keep); // behind the scenes: no moment
    tagged.job.rules.weddingMinimum = 3; // the job-wide minimum lists no empty moment
    EXPECT_TRUE(momentCoverage(tagged.job, tagged.plan).isEmpty());
}

TEST(MomentCoverage, AnEmptyMomentIsListedOnlyWhenItsOwnMinimumAsks)
{
    const struct {
        int tea;
        bool listed;
    } cases[] = { { 2, true }, { 1, true }, { 0, false } };
    for (const auto &c : cases) {
        TaggedJob tagged;
        tagged.add("a.jpg", { Topic::vows }, keep);
        tagged.job.rules.momentMinimums = { { WeddingMoment::tea, c.tea } };
        const QList<MomentCoverage> coverage = momentCoverage(tagged.job, tagged.plan);
        // The fields are moment, photos, requested and kept. The vows have no minimum of their own
        // and no wedding minimum applies, so one photo is requested.
        QList<MomentCoverage> expected = { MomentCoverage { WeddingMoment::vows, { "a.jpg" }, 1, 1 } };
        // Tea goes in front because entries follow the order of the moments, where tea precedes
        // the vows. With a minimum of 0 it has neither photos nor a request, so it is left out.
        if (c.listed)
            expected.prepend(MomentCoverage { WeddingMoment::tea, {}, c.tea, 0 });
        EXPECT_EQ(coverage, expected) << "tea minimum " << c.tea;
    }
}

TEST(MomentCoverage, RequestedFollowsTheMomentMinimumThenTheWeddingMinimumThenOne)
{
    TaggedJob tagged;
    // An alternate is enough to give the moment an entry; being kept matters only for the kept
    // count.
    tagged.add("a.jpg", { Topic::toast }, alternate);
    EXPECT_EQ(momentCoverage(tagged.job, tagged.plan).value(0).requested, 1);
    tagged.job.rules.weddingMinimum = 3;
    EXPECT_EQ(momentCoverage(tagged.job, tagged.plan).value(0).requested, 3);
    tagged.job.rules.momentMinimums = { { WeddingMoment::toast, 5 } };
    EXPECT_EQ(momentCoverage(tagged.job, tagged.plan).value(0).requested, 5);
    // The note's minimums count: the coverage reads the effective rules.
    tagged.job.rules.momentMinimums.reset();
    // The wedding minimum is still 3 at this point, so the 7 shows that a moment minimum read from
    // the note outranks it, just as one set in the rules does.
    tagged.job.rules.note = QStringLiteral("敬酒至少7张");
    EXPECT_EQ(momentCoverage(tagged.job, tagged.plan).value(0).requested, 7);
}

TEST(MomentCoverage, APhotoOfTwoMomentsIsInEachEntryInStoredOrder)
{
    TaggedJob tagged;
    tagged.add("z.jpg", { Topic::rings, Topic::vows }, keep);
    tagged.add("b.jpg", { Topic::vows }, alternate);
    tagged.add("a.jpg", { Topic::tea }, ProposalState::review);
    // Photos stay in the order they were added, z.jpg before b.jpg, while the entries follow the
    // moments even though the tea photo came last. A photo under review counts as listed but not
    // as kept.
    const QList<MomentCoverage> expected = {
        { WeddingMoment::tea, { "a.jpg" }, 1, 0 },
        { WeddingMoment::vows, { "z.jpg", "b.jpg" }, 1, 1 },
        { WeddingMoment::rings, { "z.jpg" }, 1, 1 },
    };
    EXPECT_EQ(momentCoverage(tagged.job, tagged.plan), expected);
}

TEST(MomentCoverage, TheGalleryStatusDecidesWhatIsKept)
{
    TaggedJob tagged;
    tagged.add("excluded.jpg", { Topic::tea }, keep);
    // The decision wins over the proposal to keep, so this photo is listed without being counted
    // as kept.
    tagged.job.decisions.emplace("excluded.jpg", ManualChoice::exclude);
    // A photo that cannot be read does not count as kept even with a keep proposal. The two that
    // do count are decided.jpg and proposed.jpg.
    tagged.add("unreadable.jpg", { Topic::tea }, keep).error = QStringLiteral("无法读取");
    tagged.add("decided.jpg", { Topic::tea }); // no proposal, kept by the photographer
    tagged.job.decisions.emplace("decided.jpg", ManualChoice::keep);
    tagged.add("proposed.jpg", { Topic::tea }, keep);
    const QList<MomentCoverage> coverage = momentCoverage(tagged.job, tagged.plan);
    // This has to be an assertion that ends the test, because the lines below index the first
    // entry.
    ASSERT_EQ(coverage.size(), 1);
    EXPECT_EQ(coverage[0].photos.size(), 4); // readable or not, every tagged photo is listed
    EXPECT_EQ(coverage[0].kept, 2);
}

TEST(MomentCoverage, CountIsTheNumberOfListedPhotosInTheSet)
{
    // The kept field is 0, so the counts below can come only from matching the photo list against
    // the given set; an id such as x that is not listed adds nothing.
    const MomentCoverage entry { WeddingMoment::vows, { "a", "b", "c" }, 1, 0 };
    EXPECT_EQ(entry.count({}), 0);
    EXPECT_EQ(entry.count({ "a", "b", "c" }), 3);
    EXPECT_EQ(entry.count({ "c", "x" }), 1);
    EXPECT_EQ(entry.id(), WeddingMoment::vows);
}

TEST(SectionShortfalls, EachSectionCountsItsKeptPhotosOnce)
{
    TaggedJob tagged;
    tagged.add("a.jpg", { Topic::vows, Topic::rings }, keep); // once for the ceremony
    tagged.add("b.jpg", { Topic::vows }, keep);
    tagged.add("c.jpg", { Topic::rings }, keep);
    tagged.add("d.jpg", { Topic::rings }, alternate);
    // Kept ceremony photos are a, b and c, so 5 - 3 = 2 are short. Counting a.jpg once per moment
    // would give 1, and counting the alternate would also give 1.
    tagged.job.rules.sectionMinimums = { { WeddingSection::ceremony, 5 } };
    EXPECT_EQ(sectionShortfalls(tagged.job, tagged.plan), QList<QString> { "婚礼仪式 2 张" });

    // These two bring the ceremony to exactly its minimum of 5, and a minimum that is met gives no
    // line.
    tagged.add("e.jpg", { Topic::vows }, keep);
    tagged.add("f.jpg", { Topic::vows }, keep);
    EXPECT_TRUE(sectionShortfalls(tagged.job, tagged.plan).isEmpty());
}

TEST(SectionShortfalls, SectionsInOrderWithTheirWholeMinimumWhenNothingIsTagged)
{
    TaggedJob tagged;
    tagged.add("a.jpg", { Topic::vows }, keep);
    // The minimums are written out of order on purpose to show that the lines follow the order of
    // the sections. Tea lacks all 4, the ceremony 3 - 1 = 2, the send-off both, and a minimum of 0
    // yields no line.
    tagged.job.rules.sectionMinimums = { { WeddingSection::sendOff, 2 }, { WeddingSection::ceremony, 3 },
        { WeddingSection::tea, 4 }, { WeddingSection::banquet, 0 } };
    EXPECT_EQ(sectionShortfalls(tagged.job, tagged.plan),
        (QList<QString> { "敬茶 4 张", "婚礼仪式 2 张", "送别 2 张" }));

    // An empty map and no map at all must both mean that nothing is asked for.
    tagged.job.rules.sectionMinimums.emplace();
    EXPECT_TRUE(sectionShortfalls(tagged.job, tagged.plan).isEmpty());
    tagged.job.rules.sectionMinimums.reset();
    EXPECT_TRUE(sectionShortfalls(tagged.job, tagged.plan).isEmpty());
    // A section minimum from the note counts.
    tagged.job.rules.note = QStringLiteral("婚礼仪式最少留4张");
    EXPECT_EQ(sectionShortfalls(tagged.job, tagged.plan), QList<QString> { "婚礼仪式 3 张" });
}

// The memo answers as a fresh derivation after every change of the job, whether or not the change touches
// what the tags are read from, and reads the tags (through the caller's `tagsAt`) exactly when it does.
TEST(MomentMembersMemo, FollowsEveryInputOfTheTags)
{
    TaggedJob tagged;
    tagged.add("a.jpg", { Topic::tea }, keep);
    tagged.add("b.jpg", { Topic::vows }, alternate);
    Photo unnamed; // tagged by its path and the anchors, not by hand
    unnamed.path = QStringLiteral("ceremony/c.jpg");
    unnamed.camera = QStringLiteral("A");
    unnamed.captured = 100;
    tagged.job.photos.append(unnamed);

    // The steps build on one another in the same job: "another photo" renames the photo whose
    // faces were changed earlier, and "a wedding again" undoes the portrait step just before it.
    const struct {
        const char *name;
        std::function<void(WeddingJob &)> change;
        // True when the memo has to derive the members anew. The portrait step needs no tags at
        // all, and going back to a wedding reads them again rather than bringing back the earlier
        // members.
        bool readsTags;
    } steps[] = {
        { "as made", [](WeddingJob &) {}, true },
        { "a decision", [](WeddingJob &job) { job.decisions["b.jpg"] = ManualChoice::keep; }, false },
        { "a manual topic",
            [](WeddingJob &job) { job.manualTopics->insert_or_assign("b.jpg", Topics { Topic::tea }); },
            true },
        { "a photo's faces", [](WeddingJob &job) { job.photos[2].faces.append(Face { .h = 0.3 }); }, true },
        { "an anchor",
            [](WeddingJob &job) {
                job.momentAnchors = QList { MomentAnchor {
                    .time = 50, .camera = QStringLiteral("A"), .moment = WeddingMoment::toast } };
            },
            true },
        { "a still-life override",
            [](WeddingJob &job) {
                job.stillOverrides = std::map<QString, bool> { { "a.jpg", true } };
            },
            true },
        { "another photo", [](WeddingJob &job) { job.photos[2].path = QStringLiteral("tea/d.jpg"); }, true },
        { "a rating",
            [](WeddingJob &job) {
                job.ratings = std::map<QString, int> { { "a.jpg", 2 } };
            },
            false },
        { "a portrait job", [](WeddingJob &job) { job.shootingType = ShootingType::portrait; }, false },
        { "a wedding again", [](WeddingJob &job) { job.shootingType.reset(); }, true },
    };
    // Two memos are needed because the first is asked without a reader. If one memo served both
    // calls, it would already be up to date when the counting call came, and the number of reads
    // would be 0.
    MomentMembersMemo memo;
    MomentMembersMemo fed;
    for (const auto &step : steps) {
        step.change(tagged.job);
        const MomentMembers fresh = momentMembers(tagged.job);
        EXPECT_EQ(memo.of(tagged.job), fresh) << step.name;
        // Coverage computed from the remembered members must equal the coverage that derives its
        // own.
        EXPECT_EQ(momentCoverage(tagged.job, tagged.plan, memo.of(tagged.job)),
            momentCoverage(tagged.job, tagged.plan))
            << step.name;
        int reads = 0;
        EXPECT_EQ(fed.of(tagged.job,
                      [&](qsizetype i) {
                          ++reads;
                          return tags(tagged.job, tagged.job.photos[i]);
                      }),
            fresh)
            << step.name;
        // A new derivation reads each of the three photos once, even when the step changed a
        // single photo; otherwise there are no reads.
        EXPECT_EQ(reads, step.readsTags ? tagged.job.photos.size() : 0) << step.name;
    }
}
