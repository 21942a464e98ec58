/*
 * Loads hand-built wedding jobs into a Desk and checks the state that load() publishes: the job
 * itself, draft settings, photo index, plan, filters, relations between photos, statuses and tags.
 * Most tests follow one pattern: build a job, load it once to set a baseline, alter the job or the
 * desk, then load again and compare. The second argument of load() forces the relations to be
 * rebuilt; without it they can be reused when the new job agrees with the open one. Several tests
 * plant values in the desk's memo fields or read its rebuild counter, so they depend on those
 * internals as well as on the signals.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "model/CullError.h"
#include "model/ShootingTypeThemes.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "workspace/Desk.h"

#include <QSignalSpy>

namespace {

TEST_F(DeskTest, LoadPublishesTheJobAndItsDraftSettings)
{
    WeddingJob job = scannedJob("a", 3);
    // With no type stored, selectedType() has to fall back to wedding, while the job compared
    // further down still has none.
    job.shootingType.reset();
    job.recursive = true;
    job.rules.note = QStringLiteral("整单交付 目标 300 张");
    // Stored as true on purpose: because the note has text, the desk's draft rules come out with
    // the switch off, yet the loaded job must still equal this one with the switch on. The draft
    // and the stored rules are therefore separate values.
    job.rules.usesNote = true;
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/照片交付-20240101-120000/"));
    Proposal keep;
    keep.reason = QStringLiteral("主选");
    job.plan = std::map<QString, Proposal> { { job.photos[0].path, keep } };

    Desk desk(probe.services());
    desk.load(job, false);
    ASSERT_TRUE(desk.job());
    EXPECT_EQ(*desk.job(), job);
    EXPECT_EQ(desk.selectedType(), ShootingType::wedding);
    EXPECT_TRUE(desk.recursive());
    EXPECT_EQ(desk.rules().usesNote, false);
    EXPECT_EQ(desk.rules().note, job.rules.note);
    EXPECT_EQ(desk.proposals(), *job.plan);
    EXPECT_EQ(desk.photos().size(), 3);
    // Looks up the last of the three photos, so the index has to cover the whole list and be keyed
    // by path.
    EXPECT_EQ(desk.photos().value(job.photos[2].path), job.photos[2]);
    EXPECT_EQ(desk.result(), job.lastDelivery);
    EXPECT_EQ(desk.projectPreviewDirectory,
        QUrl::fromLocalFile(Workspace::root().toLocalFile() + uuidText(job.id) + u'/'));

    // An empty note leaves the stored switch as it is, absent included.
    job.rules.note.clear();
    job.rules.usesNote.reset();
    job.plan.reset();
    // Must be unfinished here, because a finished job without a plan would be given one and the
    // empty proposals expected below would not hold.
    job.finished = false;
    desk.load(job, false);
    // The switch is an optional, so this checks that it holds no value. The earlier comparison
    // with false is a different check, which an absent value would fail.
    EXPECT_FALSE(desk.rules().usesNote);
    EXPECT_TRUE(desk.proposals().empty());
}

// Covers the order of work inside load(): eye settings are applied to the photos first, then the
// plan is requested, and both results reach the job as well as the desk's own copies.
TEST_F(DeskTest, FinishedJobWithoutPlanGetsOneAndCarriesTheEyeSettings)
{
    // Counts calls to the replaced service, so that both a missing and a repeated request show up.
    int proposals = 0;
    DeskServices services = probe.services();
    services.propose = [&](const WeddingJob &job) {
        ++proposals;
        // The engine sees the job with its eye settings applied.
        EXPECT_EQ(job.photos[0].useGroupEyes, true);
        std::map<QString, Proposal> plan;
        for (const Photo &photo : job.photos)
            plan[photo.path] = Proposal();
        return plan;
    };
    WeddingJob job = scannedJob("a");
    job.plan.reset();
    // With this rule on and the photo's eyes already checked, load() has to turn useGroupEyes from
    // false to true. The stored false below makes that change visible.
    job.rules.inspectGroupFaces = true;
    job.photos[0].groupEyesChecked = true;
    job.photos[0].useGroupEyes = false;

    Desk desk(services);
    desk.load(job, false);
    EXPECT_EQ(proposals, 1);
    ASSERT_TRUE(desk.job() && desk.job()->plan);
    // The replaced service returns one proposal per photo, and this job has two photos.
    EXPECT_EQ(desk.job()->plan->size(), 2u);
    EXPECT_EQ(desk.proposals(), *desk.job()->plan);
    EXPECT_EQ(desk.job()->photos[0].useGroupEyes, true);
    // The photo index must hold the adjusted photo too, not the one that was passed in.
    EXPECT_EQ(desk.photos().value(job.photos[0].path).useGroupEyes, true);

    // An unfinished job is never proposed.
    job.finished = false;
    desk.load(job, false);
    // Still 1 after the second load, so the unfinished job caused no further call.
    EXPECT_EQ(proposals, 1);
    EXPECT_TRUE(desk.proposals().empty());
}

TEST_F(DeskTest, FinishedJobWithoutPlanIsProposedByTheEngine)
{
    WeddingJob job = scannedJob("a", 3);
    job.plan.reset();
    job.groups.append(PhotoGroup { .photos = { job.photos[0].path, job.photos[1].path } });
    // Built without the probe's services, so the plan comes from whatever a default Desk uses and
    // not from a test double.
    Desk desk;
    desk.load(job, false);
    ASSERT_TRUE(desk.job()->plan);
    EXPECT_EQ(desk.proposals(), *desk.job()->plan);
}

// Each per-project setting is moved off its default, then the same project is loaded with other
// content, and after that a different project. The id decides: an edit of the open job keeps the
// settings, another id drops them.
TEST_F(DeskTest, AnotherProjectResetsThePerProjectStateTheSameKeepsIt)
{
    const WeddingJob first = scannedJob("a");
    const WeddingJob second = scannedJob("b");
    Desk desk(probe.services());
    desk.load(first, true);

    const auto setFilters = [&] {
        desk.setFilter(GalleryStatus::review);
        desk.setTopic(Topic::untagged);
        desk.setMinimumRating(3);
        desk.setColorFilter(FinderColor::red);
        desk.setQuery(QStringLiteral("新娘"));
        desk.setUnassignedPeople(true);
        desk.setCoverageIDs(QSet<QString> { first.photos[0].path });
        // The undo entry and the retry callback belong to the open project too; kept across a
        // switch they would act on the wrong job.
        desk.recentEdits.append(ReviewEditSnapshot { .jobID = first.id });
        desk.retryExport = [] {};
    };
    setFilters();
    // Same id, different content, so this load counts as an update of the open project.
    desk.load(edited(first, 2), false);
    EXPECT_EQ(desk.filter(), GalleryStatus::review);
    EXPECT_EQ(desk.minimumRating(), 3);
    EXPECT_EQ(desk.query(), QStringLiteral("新娘"));
    EXPECT_EQ(desk.recentEdits.size(), 1);
    EXPECT_TRUE(desk.retryExport);

    // Attached only after the filter was set, so the count covers just the reset from review back
    // to keep.
    QSignalSpy filter(&desk, &Desk::filterChanged);
    desk.load(second, false);
    EXPECT_EQ(filter.count(), 1);
    EXPECT_EQ(desk.filter(), GalleryStatus::keep);
    EXPECT_FALSE(desk.topic());
    EXPECT_EQ(desk.minimumRating(), 0);
    EXPECT_FALSE(desk.colorFilter());
    EXPECT_TRUE(desk.query().isEmpty());
    EXPECT_FALSE(desk.unassignedPeople());
    // Checks that the optional is absent; an empty set would be a value and would fail here.
    EXPECT_FALSE(desk.coverageIDs());
    EXPECT_TRUE(desk.recentEdits.isEmpty());
    EXPECT_FALSE(desk.retryExport);
    EXPECT_FALSE(desk.lastAttempt());
    EXPECT_TRUE(desk.projectPreviewDirectory->toLocalFile().endsWith(uuidText(second.id) + u'/'));
}

// Slots run inside load(), so a signal sent too early would let a view read a mix of two projects.
// Every watched signal checks the complete new state, and the order of arrival is fixed as well.
TEST_F(DeskTest, LoadAnnouncesOnlyOnceTheWholeStateIsConsistent)
{
    const WeddingJob first = scannedJob("a", 2);
    // Five photos against two in the first job, so the photo count tells which project a slot is
    // seeing.
    const WeddingJob second = scannedJob("b", 5);
    Desk desk(probe.services());
    desk.load(first, true);

    QStringList order;
    bool consistent = true;
    const auto watch = [&](auto signal, const char *name) {
        // The name is captured by value because it is a parameter of this lambda and is gone once
        // watch() returns; the list and the flag outlive the connections' use and are captured by
        // reference.
        QObject::connect(&desk, signal, &desk, [&, name] {
            order.append(QString::fromLatin1(name));
            // Combined with the earlier value, so one inconsistent signal keeps the flag false
            // even if later ones are fine.
            consistent = consistent && desk.job() && desk.job()->id == second.id && desk.photos().size() == 5
                && desk.filter() == GalleryStatus::keep && desk.result() == second.lastDelivery;
        });
    };
    watch(&Desk::lastAttemptChanged, "lastAttempt");
    watch(&Desk::jobChanged, "job");
    watch(&Desk::rulesChanged, "rules");
    watch(&Desk::proposalsChanged, "proposals");
    watch(&Desk::photosChanged, "photos");
    watch(&Desk::resultChanged, "result");
    // Moves the filter off keep, so that finding keep in the slots proves the reset came before
    // the signals.
    desk.setFilter(GalleryStatus::exclude);
    desk.load(second, false);
    EXPECT_TRUE(consistent);
    EXPECT_EQ(order, QStringList({ "lastAttempt", "job", "rules", "proposals", "photos", "result" }));
}

// Two burst runs (photos 1-2 and 3-4) and a single capture (5), with manual topics so that tags are known.
WeddingJob threeCaptures()
{
    // The gaps are 0.3 within a pair and 4.7 between pairs, which gives the runs 1-2 and 3-4 and
    // leaves 5 alone.
    WeddingJob job = reviewJob({ 0, 0.3, 5, 5.3, 10 });
    // Joins the last photo of one run to the first of the next, so groups and runs give different
    // answers for the same photos.
    job.groups.append(PhotoGroup { .photos = ids({ 2, 3 }) });
    return job;
}

// Each row changes one thing between two jobs and states whether the second load has to rebuild.
// The rows are the list of inputs the reuse check compares; for the topic revision only the first
// photo counts, so a change on the second one is expected to go unnoticed.
TEST_F(DeskTest, RelationsAreReusedOnlyWhileWhatTheyDeriveFromHolds)
{
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> both; // applied to the open and the new job
        std::function<void(WeddingJob &)> next; // applied to the new job only
        bool refresh = false;
        bool fresh = false; // no project open before
        // Rows that leave out the last three values expect a rebuild without force and with a
        // project already open.
        bool rebuilt = true;
    };
    const auto none = [](WeddingJob &) {};
    const QList<Case> cases {
        { "a decision", none, [](WeddingJob &job) { job.decisions[id(1)] = ManualChoice::keep; }, false,
            false, false },
        { "refresh forced", none, none, true, false, true },
        { "another project", none, [](WeddingJob &job) { job.id = QUuid::createUuid(); } },
        { "no project open", none, none, false, true, true },
        { "finished", none, [](WeddingJob &job) { job.finished = false; } },
        { "photo count", none, [](WeddingJob &job) { job.photos.removeLast(); } },
        { "first topic revision", none, [](WeddingJob &job) { job.photos[0].topicRevision = 11; } },
        { "other topic revision", none, [](WeddingJob &job) { job.photos[1].topicRevision = 11; }, false,
            false, false },
        { "no revision on either", [](WeddingJob &job) { job.photos[0].topicRevision.reset(); }, none, false,
            false, false },
        { "no photos on either", [](WeddingJob &job) { job.photos.clear(); }, none, false, false, false },
        { "absent type is a wedding", none, [](WeddingJob &job) { job.shootingType = ShootingType::wedding; },
            false, false, false },
        { "type", none, [](WeddingJob &job) { job.shootingType = ShootingType::portrait; } },
        { "manual topics absent to empty", none, [](WeddingJob &job) { job.manualTopics.emplace(); } },
        { "suggested topics", none,
            [](WeddingJob &job) {
                // One entry with an empty list still differs from having no suggestions at all, so
                // it forces a rebuild.
                job.suggestedTopics = std::map<QString, QList<Topic>> { { id(1), {} } };
            } },
        { "still overrides", none, [](WeddingJob &job) { job.stillOverrides.emplace(); } },
        { "equal still overrides", [](WeddingJob &job) { job.stillOverrides.emplace(); }, none, false, false,
            false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        WeddingJob open = threeCaptures();
        row.both(open);
        // Copied after the shared change, so the two jobs differ only by what the row's second
        // function does.
        WeddingJob next = open;
        row.next(next);
        // A new desk for each row keeps relations from an earlier row out of the comparison.
        Desk desk(probe.services());
        if (!row.fresh)
            desk.load(open, true);
        // Read after the first load, so only the second one is measured.
        const int before = desk.relationRebuilds;
        desk.load(next, row.refresh);
        EXPECT_EQ(desk.relationRebuilds - before, row.rebuilt ? 1 : 0);
    }
}

// Splits the derived state in two: scenes, runs, groups and the photo index survive a reuse, while
// statuses, counts, clusters and memos are worked out anew or emptied on the same load.
TEST_F(DeskTest, ReusedRelationsStayWhileStatusesAndMemosFollowTheNewJob)
{
    WeddingJob job = threeCaptures();
    job.decisions[id(5)] = ManualChoice::review;
    Desk desk(probe.services());
    desk.load(job, true);
    // The baseline must be non-empty, otherwise the later comparisons would pass with nothing to
    // keep.
    ASSERT_EQ(desk.shootingScenes.size(), 1);
    ASSERT_EQ(desk.runByPhoto.value(id(1)), ids({ 1, 2 }));
    ASSERT_EQ(desk.visualGroups.size(), 1);
    EXPECT_EQ(desk.statusByID.value(id(5)), GalleryStatus::review);
    ASSERT_EQ(desk.reviewClusters.size(), 1);
    EXPECT_TRUE(desk.reviewTierByID.contains(id(5)));
    // These are copies, so they still hold the old relations after the next load.
    const auto scenes = desk.shootingScenes;
    const auto runs = desk.runByPhoto;
    const auto groups = desk.visualGroups;
    const auto photos = desk.photos();
    (void)desk.moments();
    (void)desk.sectionShortfalls();
    (void)desk.unkeptPortraitGroups();
    // Planted by hand, so that finding the memo empty later proves load() cleared it.
    desk.idsByStatus[GalleryStatus::keep] = {};
    desk.lastGalleryFilter = GalleryFilterKey {};

    // A keep choice, and a change the relations would show if they were rebuilt.
    job.decisions[id(5)] = ManualChoice::keep;
    // The capture time is not among the things that trigger a rebuild, so it can serve as a
    // marker: the old relations and even the old photo record must remain.
    job.photos[4].captured = 1000;
    desk.load(job, false);
    EXPECT_EQ(desk.shootingScenes, scenes);
    EXPECT_EQ(desk.runByPhoto, runs);
    EXPECT_EQ(desk.visualGroups, groups);
    EXPECT_EQ(desk.photos(), photos);
    EXPECT_EQ(desk.statusByID.value(id(5)), GalleryStatus::keep);
    EXPECT_EQ(desk.statusCounts.at(GalleryStatus::keep), 1);
    // A status that no photo has gets no entry, rather than an entry of zero.
    EXPECT_EQ(desk.statusCounts.count(GalleryStatus::review), 0u);
    EXPECT_TRUE(desk.reviewClusters.isEmpty());
    EXPECT_TRUE(desk.reviewTierByID.isEmpty());
    EXPECT_TRUE(desk.idsByStatus.empty());
    EXPECT_FALSE(desk.lastGalleryFilter);
    EXPECT_FALSE(desk.cachedMoments);
    EXPECT_FALSE(desk.cachedShortfalls);
    EXPECT_FALSE(desk.cachedUnkeptPortraitGroups);
}

// Before a scan is finished the relations stay empty, but the ordered list must still hold every
// photo.
TEST_F(DeskTest, UnfinishedJobHasNoScenesRunsOrSequencesButEveryPhotoInOrder)
{
    WeddingJob job = threeCaptures();
    job.finished = false;
    job.plan.reset();
    // The list now runs 5, 4, 3, 2, 1, so the expected 1 to 5 can only come from sorting.
    std::reverse(job.photos.begin(), job.photos.end());
    Desk desk(probe.services());
    desk.load(job, false);
    EXPECT_TRUE(desk.shootingScenes.isEmpty());
    EXPECT_TRUE(desk.sceneByPhoto.isEmpty());
    EXPECT_TRUE(desk.runByPhoto.isEmpty());
    EXPECT_TRUE(desk.weddingSequences.isEmpty());
    EXPECT_EQ(desk.orderedPhotoIDs, ids({ 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(desk.proposals().empty());
}

// A topic filter the job's type does not offer would leave the user with a choice that is not in
// the list, so load() drops it. Other filters stay, as the project is the same.
TEST_F(DeskTest, SameProjectClearsATopicFilterTheNewTypeDoesNotList)
{
    const ShootingType type = ShootingType::commerce;
    Topic foreign = Topic::untagged;
    for (Topic topic : Topics::tags()) {
        if (!themes(type).contains(topic))
            foreign = topic;
    }
    // If the type listed every tag, the loop would leave untagged here and the last case would
    // test nothing.
    ASSERT_NE(foreign, Topic::untagged);
    WeddingJob job = threeCaptures();
    Desk desk(probe.services());
    desk.load(job, true);
    job.shootingType = type;
    // The type changes only on the first pass. The foreign topic comes last, when the open job
    // already has the same type, so the check must run on each load and not just when the type
    // changes.
    for (const auto &[kept, topic] : { std::pair(true, Topic::untagged),
             std::pair(true, themes(type).first()), std::pair(false, foreign) }) {
        desk.setTopic(topic);
        desk.setMinimumRating(2);
        desk.load(job, false);
        EXPECT_EQ(desk.topic(), kept ? std::optional(topic) : std::nullopt);
        EXPECT_EQ(desk.minimumRating(), 2);
    }
}

// One job combines the sources of a status: a proposal, a manual decision, an unreadable file and
// no proposal state at all. Ratings, stars and topics are then checked on the same photos.
TEST_F(DeskTest, StatusesCountsAndTagsFollowTheJob)
{
    WeddingJob job = threeCaptures();
    job.shootingType = ShootingType::portrait;
    // Photo 4 also gets a keep proposal below, yet ends up excluded, so the error outranks the
    // proposal.
    job.photos[3].error = QStringLiteral("无法读取");
    // Keep 1 and 2, review 3, the rest excluded (no proposal).
    (*job.plan)[id(1)].state = ProposalState::keep;
    job.decisions[id(2)] = ManualChoice::keep;
    (*job.plan)[id(3)].state = ProposalState::review;
    (*job.plan)[id(4)].state = ProposalState::keep;
    // Rated: 1 (entry 3), 3 (no entry, starred). Not rated: 2 (entry 0 and starred), 5 (entry -1).
    job.ratings = std::map<QString, int> { { id(1), 3 }, { id(2), 0 }, { id(5), -1 } };
    // A rating entry wins over the star: photo 2 has both and its 0 makes it unrated, while photo
    // 3 has only the star and counts. With photo 1 that gives 2.
    job.starredIDs = std::set<QString> { id(2), id(3) };
    const QList<Topic> typeThemes = themes(ShootingType::portrait);
    Topic foreign = Topic::untagged;
    for (Topic topic : Topics::tags()) {
        if (!typeThemes.contains(topic))
            foreign = topic;
    }
    // Photo 1 lists its topics in reverse with a foreign one between them, so both the filtering
    // and the sorting have something to do.
    job.manualTopics = std::map<QString, QList<Topic>> {
        { id(1), { typeThemes[1], foreign, typeThemes[0] } },
        { id(4), { typeThemes[0] } },
    };

    Desk desk(probe.services());
    desk.load(job, false);
    EXPECT_EQ(desk.statusByID.value(id(1)), GalleryStatus::keep);
    EXPECT_EQ(desk.statusByID.value(id(2)), GalleryStatus::keep);
    EXPECT_EQ(desk.statusByID.value(id(3)), GalleryStatus::review);
    EXPECT_EQ(desk.statusByID.value(id(4)), GalleryStatus::exclude);
    EXPECT_EQ(desk.statusByID.value(id(5)), GalleryStatus::exclude);
    const std::map<GalleryStatus, int> counts {
        { GalleryStatus::keep, 2 },
        { GalleryStatus::exclude, 2 },
        { GalleryStatus::review, 1 },
        { GalleryStatus::starred, 2 },
    };
    // The first three statuses add up to the five photos; starred is counted on top and overlaps
    // them.
    EXPECT_EQ(desk.statusCounts, counts);
    // The type's topics stay, in the order tags come in.
    QList<Topic> expected { typeThemes[0], typeThemes[1] };
    // The theme list and the tag list may be ordered differently, so the expectation is put into
    // tag order.
    if (Topics::tags().indexOf(expected[0]) > Topics::tags().indexOf(expected[1]))
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(desk.tagsByID.value(id(1)), expected);
    ASSERT_TRUE(desk.tagsByID.contains(id(4)));
    // The excluded photo 4 has a manual topic, but its entry must be present and empty.
    EXPECT_TRUE(desk.tagsByID.value(id(4)).isEmpty());

    // Without photos only the starred entry is counted.
    job.photos.clear();
    desk.load(job, true);
    EXPECT_EQ(desk.statusCounts, (std::map<GalleryStatus, int> { { GalleryStatus::starred, 0 } }));
}

// The flag is computed inside the slot, so it can only be true if the statuses, clusters and
// groups were built before jobChanged was sent.
TEST_F(DeskTest, ViewsSeeTheDerivedStateWhenTheyAreTold)
{
    WeddingJob job = threeCaptures();
    job.decisions[id(5)] = ManualChoice::review;
    Desk desk(probe.services());
    QStringList order;
    bool derived = false;
    QObject::connect(&desk, &Desk::jobChanged, &desk, [&] {
        order.append(QStringLiteral("job"));
        derived = desk.statusByID.value(id(5)) == GalleryStatus::review && desk.reviewClusters.size() == 1
            && desk.visualGroups.size() == 1;
        (void)desk.moments();
    });
    QObject::connect(&desk, &Desk::resultChanged, &desk, [&] { order.append(QStringLiteral("result")); });
    QObject::connect(&desk, &Desk::coverageChanged, &desk, [&] { order.append(QStringLiteral("coverage")); });
    desk.load(job, false);
    EXPECT_TRUE(derived);
    EXPECT_EQ(order, QStringList({ "job", "result", "coverage" }));
    // The view's read filled the memo after the job was applied; the next job empties it again.
    EXPECT_TRUE(desk.cachedMoments);
    order.clear();
    // Loading the identical job still sends all three signals, so listeners may not take a signal
    // as proof of a change.
    desk.load(job, false);
    EXPECT_EQ(order, QStringList({ "job", "result", "coverage" }));
}

// Paths are the keys of the desk's maps, so a repeated path needs a fixed winner, and paths that
// no photo has must not create entries.
TEST_F(DeskTest, APathListedTwiceIsReadFromItsFirstRecord)
{
    WeddingJob job = threeCaptures();
    Photo twin = job.photos[0];
    twin.error = QStringLiteral("无法读取");
    // If this record won, photo 1 would sort at 7, between 5.3 and 10, and the order would be 2,
    // 3, 4, 1, 5.
    twin.captured = 7;
    job.photos.append(twin);
    job.groups.append(PhotoGroup { .photos = { id(1), QStringLiteral("missing.jpg"), id(5) } });
    (*job.plan)[QStringLiteral("missing.jpg")].comparisonReference = id(1);
    job.decisions[QStringLiteral("elsewhere.jpg")] = ManualChoice::keep;
    Desk desk(probe.services());
    desk.load(job, true);
    EXPECT_EQ(desk.photos().size(), 5);
    EXPECT_FALSE(desk.photos().value(id(1)).error);
    EXPECT_EQ(desk.orderedPhotoIDs, ids({ 1, 2, 3, 4, 5 }));
    // Six records and one decision for an unknown path still give five statuses.
    EXPECT_EQ(desk.statusByID.size(), 5);
    EXPECT_FALSE(desk.groupByID.contains(QStringLiteral("missing.jpg")));
    EXPECT_FALSE(desk.visualMatchIDs.contains(QStringLiteral("missing.jpg")));
}

// The exception from the service must stop inside load(): the job opens anyway, with its plan
// absent instead of empty.
TEST_F(DeskTest, AFailingProposalLeavesTheJobWithoutAPlan)
{
    DeskServices services = probe.services();
    services.propose = [](const WeddingJob &) -> std::map<QString, Proposal> {
        throw CullError(QStringLiteral("无法生成建议"));
    };
    WeddingJob job = threeCaptures();
    job.plan.reset();
    Desk desk(services);
    EXPECT_NO_THROW(desk.load(job, false));
    ASSERT_TRUE(desk.job());
    EXPECT_FALSE(desk.job()->plan);
    EXPECT_TRUE(desk.proposals().empty());
}

} // namespace
