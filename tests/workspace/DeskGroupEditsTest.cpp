/*
 * Applies edits to a desk holding the fixture's job and checks what they change, whether they ask
 * for a new proposal, whether they are saved and whether undo brings the earlier state back. An
 * edit that is refused must leave the job, the proposal count and saveGeneration as they were.
 * Anchors and priority faces go into recentEdits and can be undone; splits, merges and group
 * limits are not recorded there, so undo passes over them.
 */
#include "EditJobs.h"

namespace {

MomentAnchor anchor(const QString &photo, double time, const QString &camera, WeddingMoment moment)
{
    return MomentAnchor { photo, time, camera, moment };
}

TEST_F(ReviewEditTest, AnchorsKeepOneMomentPerCameraInstant)
{
    WeddingJob job = editJob();
    job.photos[1].captured = 0; // photo 2: the same instant of the same camera as photo 1
    job.photos[2].captured = 0;
    job.photos[2].camera = QStringLiteral("Z 8 2"); // photo 3: the same instant of another camera
    const QString camera = job.photos[0].camera;
    Desk desk(countingServices());
    desk.load(job, false);

    // The calls go 3, 2, 4, 1, yet the list comes out by time. Photo 1 shares camera and instant
    // with photo 2, so its anchor takes the place of the vows.
    desk.setAnchor(photo(desk, 3), WeddingMoment::ceremony);
    desk.setAnchor(photo(desk, 2), WeddingMoment::vows);
    desk.setAnchor(photo(desk, 4), WeddingMoment::preparation);
    desk.setAnchor(photo(desk, 1), WeddingMoment::ceremony);
    EXPECT_EQ(desk.job()->momentAnchors,
        (QList<MomentAnchor> { anchor(id(1), 0, camera, WeddingMoment::ceremony),
            anchor(id(3), 0, "Z 8 2", WeddingMoment::ceremony),
            anchor(id(4), 15, camera, WeddingMoment::preparation) }));
    EXPECT_EQ(proposals, 4);

    // Removing leaves the list present, even empty.
    desk.setAnchor(photo(desk, 3), std::nullopt);
    desk.setAnchor(photo(desk, 4), std::nullopt);
    // Photo 2 has no anchor under its own id by now, but the match is on camera and instant, so
    // this removes photo 1's.
    desk.setAnchor(photo(desk, 2), std::nullopt);
    EXPECT_EQ(desk.job()->momentAnchors, QList<MomentAnchor> {});
    // Four anchors set and three removed: each call is one undo step, the replacing one included.
    EXPECT_EQ(desk.recentEdits.size(), 7);

    // Undo re-proposes when the anchors differ, and only then.
    proposals = 0;
    desk.undoReviewEdit();
    EXPECT_EQ(proposals, 1);
    // A decision leaves the anchors alone, so neither making nor undoing it adds a proposal.
    desk.choices({ id(1) }, ManualChoice::exclude);
    desk.undoReviewEdit();
    EXPECT_EQ(proposals, 1);

    // No capture time, or a type other than a wedding: nothing.
    Photo untimed = photo(desk, 1);
    // The time is dropped from the copy passed in, not from the job, so the refusal depends on the
    // photo handed to setAnchor.
    untimed.captured.reset();
    const quint64 generation = desk.saveGeneration;
    desk.setAnchor(untimed, WeddingMoment::vows);
    job.shootingType = ShootingType::portrait;
    Desk portrait(probe.services());
    portrait.load(job, false);
    portrait.setAnchor(photo(portrait, 1), WeddingMoment::vows);
    EXPECT_EQ(desk.saveGeneration, generation);
    EXPECT_EQ(portrait.saveGeneration, 0u);
    EXPECT_FALSE(portrait.job()->momentAnchors);
}

TEST_F(ReviewEditTest, PriorityFacesOfAGroup)
{
    WeddingJob job = editJob();
    job.groups[1].photos = ids({ 3 });
    // Photo 3 needs a face so that index 0 exists and the refusal comes from the group having a
    // single photo.
    job.photos[2].faces = { face(0.3) };
    job.lastDelivery.reset();
    job.plan.reset(); // the engine's, as applying the job makes it
    Desk desk(countingServices());
    desk.load(job, false);
    proposals = 0;
    // Taken after the load, since loading may alter the job; both the refusals and the final undo
    // are measured against it.
    const QByteArray before = writeJobDocument(*desk.job());

    for (const auto &[name, edit] : QList<std::pair<const char *, Edit>> {
             { "group of one", [](Desk &d) { d.updatePriority(photo(d, 3), 0); } },
             { "face index past the faces", [](Desk &d) { d.updatePriority(photo(d, 1), 2); } },
             { "negative face index", [](Desk &d) { d.updatePriority(photo(d, 1), -1); } },
             { "clearing no marks", [](Desk &d) { d.updatePriority(photo(d, 1), std::nullopt); } },
         }) {
        SCOPED_TRACE(name);
        edit(desk);
        EXPECT_EQ(writeJobDocument(*desk.job()), before);
        EXPECT_EQ(desk.saveGeneration, 0u);
        EXPECT_EQ(proposals, 0);
    }

    desk.updatePriority(photo(desk, 1), 0);
    desk.updatePriority(photo(desk, 2), 1);
    EXPECT_EQ(desk.replacementNotice(), "本组合影已按 2 位重点人物重新择优");
    // Naming the same face again takes its mark off, leaving the one on photo 1.
    desk.updatePriority(photo(desk, 2), 1);
    EXPECT_EQ(desk.replacementNotice(), "本组合影已按 1 位重点人物重新择优");
    desk.updatePriority(photo(desk, 1), std::nullopt);
    EXPECT_EQ(desk.replacementNotice(), "本组已清除重点人物，恢复常规择优");
    EXPECT_EQ(desk.recentEdits.size(), 4);
    EXPECT_EQ(proposals, 4);

    // Undoing back to no marks leaves them absent again.
    for (int i = 0; i < 4; ++i)
        desk.undoReviewEdit();
    EXPECT_EQ(writeJobDocument(*desk.job()), before);
}

TEST_F(ReviewEditTest, SplitMergeAndLimitsReshapeGroupsWithoutUndo)
{
    WeddingJob job = editJob();
    job.groups[0].photos = ids({ 1, 2, 3 });
    job.groups[1].photos = ids({ 4 });
    const PhotoGroup first = job.groups[0];
    const PhotoGroup last = job.groups[1];
    job.groupPortraitOverrides = std::map<QUuid, int> { { first.id, 2 }, { last.id, 5 } };
    job.cloudNotes = { { first.id, "左边的" }, { last.id, "右边的" } };
    Desk desk(countingServices());
    desk.load(job, false);
    const WeddingJob before = *desk.job();

    // Refusals: nothing is proposed, saved or changed.
    desk.split(first, id(1));
    desk.split(first, id(4));
    desk.split(PhotoGroup { QUuid::createUuid(), ids({ 1, 2 }) }, id(2));
    desk.merge(first, first.id);
    desk.merge(last, first.id);
    desk.merge(first, QUuid::createUuid());
    desk.setPortraitGroupLimit(0, first.id);
    desk.setPortraitGroupLimit(100, first.id);
    EXPECT_EQ(desk.job(), before);
    EXPECT_EQ(proposals, 0);
    EXPECT_EQ(desk.saveGeneration, 0u);

    desk.choices({ id(1) }, ManualChoice::exclude);
    // The cut falls before photo 3: the left part keeps the group's id, the right part gets a new
    // one and stands right after it. Both carry the limit of 2, while the note on the old group is
    // dropped.
    desk.split(first, id(3));
    ASSERT_EQ(desk.job()->groups.size(), 3);
    const PhotoGroup cut = desk.job()->groups[1];
    EXPECT_EQ(desk.job()->groups[0], (PhotoGroup { first.id, ids({ 1, 2 }) }));
    EXPECT_EQ(cut.photos, ids({ 3 }));
    EXPECT_EQ(desk.job()->groupPortraitOverrides->at(cut.id), 2);
    EXPECT_EQ(desk.job()->groupPortraitOverrides->at(first.id), 2);
    EXPECT_FALSE(desk.job()->cloudNotes.contains(first.id));
    EXPECT_EQ(desk.job()->manualGroupEdits, true);

    // The target need not be the next group: the one just cut off stands between them. The result
    // keeps the first group's id, takes over photo 4, and drops the target's limit and note.
    desk.merge(desk.job()->groups[0], last.id);
    EXPECT_EQ(desk.job()->groups, (QList<PhotoGroup> { { first.id, ids({ 1, 2, 4 }) }, cut }));
    EXPECT_FALSE(desk.job()->groupPortraitOverrides->contains(last.id));
    EXPECT_TRUE(desk.job()->cloudNotes.empty());

    const QUuid nowhere = QUuid::createUuid();
    // No group has this id, yet the limit is stored, whereas split and merge refuse an unknown
    // group.
    desk.setPortraitGroupLimit(99, nowhere);
    EXPECT_EQ(desk.job()->groupPortraitOverrides->at(nowhere), 99);
    // Split, merge and the limit account for one each; the decision adds none.
    EXPECT_EQ(proposals, 3);
    EXPECT_EQ(desk.recentEdits.size(), 1);

    // Undo brings the decision back and leaves the groups and limits as they are.
    const WeddingJob reshaped = *desk.job();
    desk.undoReviewEdit();
    EXPECT_EQ(desk.job()->decisions, before.decisions);
    EXPECT_EQ(desk.job()->groups, reshaped.groups);
    EXPECT_EQ(desk.job()->groupPortraitOverrides, reshaped.groupPortraitOverrides);
}

} // namespace
