/*
 * Checks the frame around the selection engine: the order of its phases, what setup copies and
 * derives, how records that name missing photos pass through it, and how priority faces and candid
 * eyes are found. Some tests make the public call and compare what comes back. Others run the
 * first phases by hand on one state, in the engine's own order, to see what lies between them.
 * Since setup takes its settings from the job, a test that changes the job sets up a new state
 * afterwards.
 */
#include "SelectionFixtures.h"

#include "model/Topic.h"
#include "selection/EnginePhases.h"
#include "selection/GroupRanking.h"
#include "selection/Propose.h"

#include <gtest/gtest.h>

namespace {

using Selection::EnginePhase;
using Selection::EngineState;

QString id(const char *name)
{
    return QString::fromUtf8(name);
}

// A photo whose topics are the photographer's own, so that its tags are exactly those.
Photo &addTagged(WeddingJob &job, Photo photo, const QList<Topic> &topics)
{
    // The topic map is optional: the first photo creates it and later ones add to it.
    if (!job.manualTopics)
        job.manualTopics.emplace();
    // Has to come before the append, which moves the photo away and may leave its path empty.
    job.manualTopics->insert_or_assign(photo.path, topics);
    job.photos.append(std::move(photo));
    // The reference holds only until the next append, which may move the list's storage.
    return job.photos.back();
}

// A job that every setup step changes on its working copy: group eyes to apply, a scenery band to drop,
// a closed-eyed photo to route.
WeddingJob busyJob()
{
    WeddingJob job;
    job.photos = { bandedFrame(1, 0), bandedFrame(2, 2), bandedFrame(3, 4) };
    // Together with the rule on the next line this gives setup a value to fill in: useGroupEyes of
    // this photo is still unset here.
    job.photos[0].groupEyesChecked = true;
    job.rules.inspectGroupFaces = true;
    job.photos.append(photoWith({ closedFace(0.3, 0.4, 0.2, 0.3) }, id("day/A.jpg")));
    // The second and third frames are in no group, so a run also meets loose photos.
    job.groups = { PhotoGroup { .photos = { id("day/A.jpg"), job.photos[0].path } } };
    // The closed eyes of A.jpg break this rule, which makes it the one photo that technical
    // routing takes out.
    job.rules.technicalRules = QualityRules { .eyes = QualityMode::exclude };
    return job;
}

// The second argument is called with each phase. The list is compared whole, so a phase that is
// left out, run twice or moved fails here.
TEST(ProposeFrame, RunsEveryPhaseOnceInOrder)
{
    QList<EnginePhase> trace;
    Selection::propose(busyJob(), [&](EnginePhase phase) { trace.append(phase); });
    const QList<EnginePhase> expected = { EnginePhase::setup, EnginePhase::priorityFaces,
        EnginePhase::technicalRouting, EnginePhase::scoring, EnginePhase::choiceSetup,
        EnginePhase::sectionMinimums, EnginePhase::weddingCoverage, EnginePhase::preferences,
        EnginePhase::deliveryBudget, EnginePhase::writing };
    EXPECT_EQ(trace, expected);
}

TEST(ProposeFrame, LeavesTheCallersJobAsItWas)
{
    const WeddingJob job = busyJob();
    // Comparing the written documents covers all fields that are written without naming them. The
    // busy job gives setup several things to change, so a change that reached the caller's job
    // would show.
    const QByteArray before = writeJobDocument(job);
    Selection::propose(job);
    EXPECT_EQ(writeJobDocument(job), before);
}

// The group still names an id, so the empty result shows that a proposal needs a photo and not
// just a place in a group.
TEST(ProposeFrame, JobWithoutPhotosGivesNoProposals)
{
    WeddingJob job;
    job.groups = { PhotoGroup { .photos = { id("gone.jpg") } } };
    EXPECT_TRUE(Selection::propose(job).empty());
    EXPECT_TRUE(Selection::propose(WeddingJob {}).empty());
}

TEST(ProposeFrame, RecordsNamingMissingPhotosAndRepeatedPathsAreHarmless)
{
    WeddingJob job = busyJob();
    Photo second = photoWith({}, id("day/A.jpg"));
    // Tells this record from the first one with the same path, whose sharpness is 10.
    second.sharpness = 99;
    job.photos.append(second);
    // From here on a decision, a priority face, a swap and a group each name a photo that doesn't
    // exist.
    job.decisions = { { id("gone.jpg"), ManualChoice::keep } };
    job.priorityFaceReferences = QList { PriorityFaceReference { .photoID = id("gone.jpg"), .face = {} } };
    job.explicitSwaps = QList { ExplicitSwap { id("gone.jpg"), id("day/A.jpg") } };
    job.rules.useExplicitSwaps = true;
    // This also puts day/A.jpg into a second group, next to the one it has from the busy job.
    job.groups.append(PhotoGroup { .photos = { id("gone.jpg"), id("day/A.jpg") } });
    EXPECT_NO_THROW(Selection::propose(job));

    EngineState state = Selection::setUp(job);
    // Five photo records with four different paths.
    EXPECT_EQ(state.photosByID.size(), 4);
    EXPECT_EQ(state.photosByID.value(id("day/A.jpg")).sharpness, 10); // the first record
    // Run by hand because propose() returns the proposals alone and not the state between the
    // phases.
    Selection::matchPriorityFaces(state);
    Selection::routeTechnicalRules(state);
    EXPECT_EQ(state.technicalRuleProposals.size(), 1); // the first record's closed eyes, routed once
}

TEST(ProposeFrame, EveryGroupedPhotoGetsOneProposalAndTheUnreadableOneItsError)
{
    WeddingJob job;
    Photo broken = photoWith({}, id("day/broken.jpg"));
    broken.error = id("无法读取原片");
    job.photos = { broken, photoWith({}, id("day/B.jpg")), photoWith({}, id("day/C.jpg")),
        photoWith({}, id("day/loose.jpg")) };
    // Sharpness sets B apart from C: 40 against the fixture's 10.
    job.photos[1].sharpness = 40;
    job.groups = { PhotoGroup { .photos = { id("day/broken.jpg") } },
        PhotoGroup { .photos = { id("day/B.jpg"), id("gone.jpg"), id("day/C.jpg") } } };
    const auto result = Selection::propose(job);

    EXPECT_EQ(result.size(), 3); // nothing for the loose photo or the id without a photo
    // The photo's own error text becomes the reason. Being alone in its group doesn't turn it into
    // a keep.
    EXPECT_EQ(result.at(id("day/broken.jpg")),
        (Proposal { .state = ProposalState::technical,
            .reason = id("无法读取原片"),
            .technicalIssues = QList { TechnicalIssue::unreadable } }));
    EXPECT_TRUE(result.contains(id("day/B.jpg")));
    EXPECT_TRUE(result.contains(id("day/C.jpg")));
    // The unreadable photo has no main mark, so the single main is B or C: an id without a photo
    // in the middle of the group doesn't disturb the choice.
    EXPECT_EQ(std::ranges::count_if(result, [](const auto &entry) { return entry.second.main; }), 1);
}

TEST(ProposeFrame, PhotoInTwoGroupsEndsWithTheLaterGroupsProposal)
{
    WeddingJob job;
    job.photos = { photoWith({}, id("day/A.jpg")), photoWith({}, id("day/B.jpg")) };
    job.photos[1].sharpness = 40;
    // Both frames get the same blocks, so the sharper B is the one to win when they share a group.
    for (Photo &photo : job.photos)
        photo.blocks = uniformBlocks(100, 100, 100);
    job.groups = { PhotoGroup { .photos = { id("day/A.jpg"), id("day/B.jpg") } } };
    // The rest depends on this: A must first fail beside B, so that the keep below can come only
    // from the added group.
    ASSERT_NE(Selection::propose(job).at(id("day/A.jpg")).state, ProposalState::keep);

    // A now stands in two groups with different outcomes. The later group replaces the earlier
    // proposal, so walking the groups in another order would change the result.
    job.groups.append(PhotoGroup { .photos = { id("day/A.jpg") } });
    const Proposal alone = Selection::propose(job).at(id("day/A.jpg"));
    EXPECT_EQ(alone.state, ProposalState::keep);
    // The job has no shooting type, which the engine treats as a wedding; hence the type passed
    // here.
    EXPECT_EQ(alone.reason, Selection::distinctFrameReason(ShootingType::wedding, job.photos[0]));
}

TEST(ProposeFrame, RoutedPhotosEndWithTheirOwnProposalWholeWithOrWithoutGroups)
{
    WeddingJob job = busyJob();
    EngineState state = Selection::setUp(job);
    Selection::matchPriorityFaces(state);
    Selection::routeTechnicalRules(state);
    ASSERT_EQ(state.technicalRuleProposals.size(), 1);
    // Both names refer into the state's map, so the state has to outlive them.
    const auto &[routedID, routed] = *state.technicalRuleProposals.begin();
    ASSERT_TRUE(routed.technicalIssues.has_value());

    EXPECT_EQ(Selection::propose(job).at(routedID), routed);
    job.groups.clear();
    // With no groups there is no walk and nothing to choose, so the routed proposals are the whole
    // result.
    EXPECT_EQ(Selection::propose(job), state.technicalRuleProposals);
}

TEST(EngineSetup, WorksOnItsOwnCopyWithEyeSettingsAppliedAndSceneryBandsDropped)
{
    const WeddingJob job = busyJob();
    const EngineState state = Selection::setUp(job);
    EXPECT_EQ(state.workingJob.photos[0].useGroupEyes, true);
    EXPECT_FALSE(job.photos[0].useGroupEyes.has_value());
    // The three banded frames; the fourth photo, A.jpg, is left out.
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_FALSE(state.workingJob.photos[i].technical->band.has_value()) << i;
        // Later phases look photos up by id, so the band must be gone here as well as in the
        // working job.
        EXPECT_FALSE(state.photosByID.value(job.photos[i].path).technical->band.has_value()) << i;
        EXPECT_TRUE(job.photos[i].technical->band.has_value()) << i;
    }
    EXPECT_EQ(state.rules.technicalRules, job.rules.technicalRules);
    // One entry for each of the four photos, although the group holds only two of them.
    EXPECT_EQ(state.tagsByID.size(), 4);
    EXPECT_EQ(state.highlightByID.size(), 4);
}

TEST(EngineSetup, MomentsOnlyForWeddingsAndJobsWithoutAType)
{
    WeddingJob job;
    // Bride is a topic but no moment, so only tea comes through.
    addTagged(job, photoWith({}, id("a.jpg")), { Topic::tea, Topic::bride });
    // Tea is listed here too, but beside backstage it gives no moment. The photo keeps its entry,
    // with an empty list.
    addTagged(job, photoWith({}, id("b.jpg")), { Topic::backstage, Topic::tea });

    EngineState untyped = Selection::setUp(job);
    EXPECT_EQ(untyped.type, ShootingType::wedding);
    EXPECT_EQ(untyped.momentsByID.value(id("a.jpg")), QList { WeddingMoment::tea });
    EXPECT_TRUE(untyped.momentsByID.contains(id("b.jpg")));
    EXPECT_TRUE(untyped.momentsByID.value(id("b.jpg")).isEmpty());

    job.shootingType = ShootingType::wedding;
    EXPECT_EQ(Selection::setUp(job).momentsByID, untyped.momentsByID);
    for (ShootingType other :
        { ShootingType::portrait, ShootingType::weddingPortrait, ShootingType::event }) {
        job.shootingType = other;
        // No entries at all for these types, unlike the empty list that b.jpg has at a wedding.
        EXPECT_TRUE(Selection::setUp(job).momentsByID.isEmpty()) << rawValue(other).toStdString();
    }
}

// Group 1 lists A (two references to its one face) and B; group 2 lists B and C (one reference).
WeddingJob referencedJob()
{
    WeddingJob job;
    Face marked = openFace(0.3, 0.4, 0.2, 0.3);
    // All four photos carry this same face, so the references and the groups alone decide who gets
    // a priority face.
    marked.appearance = 0x5A5A5A5A;
    for (const char *name : { "A.jpg", "B.jpg", "C.jpg", "D.jpg" })
        addTagged(job, photoWith({ marked }, id(name)), { Topic::candid });
    // B is in both groups, missing.jpg has no photo, and D stands in a group without references as
    // the counterexample.
    job.groups = { PhotoGroup { .photos = { id("A.jpg"), id("B.jpg") } },
        PhotoGroup { .photos = { id("B.jpg"), id("C.jpg"), id("missing.jpg") } },
        PhotoGroup { .photos = { id("D.jpg") } } };
    // The first and third entries are equal. They count separately, which gives group 1 its 2
    // references.
    job.priorityFaceReferences = QList { PriorityFaceReference { .photoID = id("A.jpg"), .face = marked },
        PriorityFaceReference { .photoID = id("C.jpg"), .face = marked },
        PriorityFaceReference { .photoID = id("A.jpg"), .face = marked } };
    return job;
}

TEST(PriorityFaces, ReferencesPerGroupAndThePhotoOfTwoGroupsKeepsTheLater)
{
    EngineState state = Selection::setUp(referencedJob());
    Selection::matchPriorityFaces(state);
    EXPECT_EQ(state.priorityRefCount.value(id("A.jpg")), 2);
    // Group 1 first gave B the count 2 and group 2 then set it to 1: the later group overwrites
    // and doesn't add.
    EXPECT_EQ(state.priorityRefCount.value(id("B.jpg")), 1);
    EXPECT_EQ(state.priorityRefCount.value(id("C.jpg")), 1);
    EXPECT_FALSE(state.priorityRefCount.contains(id("D.jpg")));
    EXPECT_FALSE(state.priorityRefCount.contains(id("missing.jpg")));
    // Two references to one face can't tell who it is: group 1 matches no face, group 2 one.
    EXPECT_TRUE(state.priorityFacesByID.value(id("A.jpg")).isEmpty());
    // The one reference in group 2 is to C's face, which B shares.
    EXPECT_EQ(state.priorityFacesByID.value(id("B.jpg")).size(), 1);
    EXPECT_EQ(state.priorityFacesByID.value(id("C.jpg")).size(), 1);
    // Candid eyes never stand against the photographer's priority faces.
    EXPECT_EQ(state.candidEyeIDs, QSet { id("D.jpg") });
}

TEST(PriorityFaces, NoCandidEyesWithoutPeopleEyesOrUnderAnEyeRule)
{
    WeddingJob job = referencedJob();
    // Without references the exception that D alone had in the test above extends to all four
    // photos.
    job.priorityFaceReferences.reset();
    EngineState state = Selection::setUp(job);
    Selection::matchPriorityFaces(state);
    EXPECT_EQ(state.candidEyeIDs.size(), 4);
    EXPECT_TRUE(state.priorityRefCount.isEmpty());

    for (ShootingType type :
        { ShootingType::commerce, ShootingType::animal, ShootingType::plant, ShootingType::landscape }) {
        job.shootingType = type;
        state = Selection::setUp(job);
        Selection::matchPriorityFaces(state);
        EXPECT_TRUE(state.candidEyeIDs.isEmpty()) << rawValue(type).toStdString();
    }
    // Back to no type, which counts as a wedding. With the last type of the loop above still set,
    // the checks below would pass without testing the eye rule.
    job.shootingType.reset();
    // Even keep and ignore end the candid exception: what counts is that an eye rule is set, not
    // what it asks for.
    for (QualityMode mode :
        { QualityMode::keep, QualityMode::review, QualityMode::exclude, QualityMode::ignore }) {
        job.rules.technicalRules = QualityRules { .eyes = mode };
        state = Selection::setUp(job);
        Selection::matchPriorityFaces(state);
        EXPECT_TRUE(state.candidEyeIDs.isEmpty()) << rawValue(mode).toStdString();
    }
}

} // namespace
