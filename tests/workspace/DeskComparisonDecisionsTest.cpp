/*
 * Tests the desk's replace and keepCompared edits: which calls are refused, what accepted ones
 * store as decisions, replacements and explicit swaps, and what the notice says. Each test loads a
 * job into a Desk, makes the edits and reads back the job, recentEdits and the notice. Where
 * several edits follow on one desk, each starts from the state the one before it left.
 */
#include "EditJobs.h"

namespace {

TEST_F(ReviewEditTest, ReplaceChecksItsPreconditionsInOrder)
{
    // Photo 1 kept, 2 excluded, 3 in review, 5 unreadable.
    const QList<std::pair<const char *, Edit>> refused {
        { "same photo",
            [](Desk &d) {
                d.replace(id(1), id(1), ids({ 1, 2 }));
            } },
        { "kept outside the list",
            [](Desk &d) {
                d.replace(id(1), id(2), ids({ 2, 3 }));
            } },
        { "candidate outside the list",
            [](Desk &d) {
                d.replace(id(1), id(2), ids({ 1, 3 }));
            } },
        { "kept photo unknown",
            [](Desk &d) {
                // The unknown name is put in the list as well, so being outside the list can't be
                // the reason for the refusal.
                d.replace("none", id(2), QList<QString> { "none", id(2) });
            } },
        { "candidate unknown",
            [](Desk &d) {
                d.replace(id(1), "none", QList<QString> { id(1), "none" });
            } },
        { "candidate unreadable",
            [](Desk &d) {
                d.replace(id(1), id(5), ids({ 1, 5 }));
            } },
        { "kept photo not kept",
            [](Desk &d) {
                // Photo 3 is an acceptable candidate, as the next test shows by swapping it in for
                // photo 1; here the excluded photo 2 in the kept place is what is refused.
                d.replace(id(2), id(3), ids({ 2, 3 }));
            } },
        { "candidate kept already",
            [](Desk &d) {
                d.replace(id(1), id(4), ids({ 1, 4 }));
            } },
        { "keepCompared on one photo", [](Desk &d) { d.keepCompared(id(1), id(1), true, ids({ 1 })); } },
        { "keepCompared outside the list", [](Desk &d) { d.keepCompared(id(1), id(2), true, ids({ 1 })); } },
        { "keepCompared unreadable",
            [](Desk &d) {
                d.keepCompared(id(1), id(5), false, ids({ 1, 5 }));
            } },
    };
    WeddingJob job = editJob();
    // Sets up the "candidate kept already" row, which offers photo 4.
    job.decisions[id(4)] = ManualChoice::keep;
    for (const auto &[name, edit] : refused) {
        SCOPED_TRACE(name);
        Desk desk(probe.services());
        desk.load(job, false);
        // A copy of the whole job, so a change to any compared field shows, not just one to the
        // decisions.
        const WeddingJob before = *desk.job();
        edit(desk);
        EXPECT_EQ(desk.job(), before);
        EXPECT_TRUE(desk.recentEdits.isEmpty());
        // Still 0 after both the load and the refused edit, so neither of them raised it.
        EXPECT_EQ(desk.saveGeneration, 0u);
        EXPECT_FALSE(desk.replacementNotice());
    }
}

TEST_F(ReviewEditTest, ReplaceKeepsOneReplacementPerPhoto)
{
    for (const std::optional<bool> swaps :
        { std::optional<bool>(), std::optional(false), std::optional(true) }) {
        SCOPED_TRACE(swaps ? (*swaps ? "swaps on" : "swaps off") : "swaps absent");
        WeddingJob job = editJob();
        job.rules.useExplicitSwaps = swaps;
        Desk desk(probe.services());
        desk.load(job, false);

        // Photo 2 stands twice in the list and is counted twice: photo 1 is out after the edit,
        // and the two entries for photo 2 make the 2 in the notice.
        desk.replace(id(1), id(2), ids({ 1, 2, 2 }));
        EXPECT_EQ(desk.replacementNotice(), "IMG_0002.JPG 换入 · IMG_0001.JPG 换出 · 当前对比已留 2 张");
        EXPECT_EQ(desk.job()->decisions.at(id(1)), ManualChoice::exclude);
        EXPECT_EQ(desk.job()->decisions.at(id(2)), ManualChoice::keep);
        EXPECT_EQ(desk.job()->manualReplacements, (std::map<QString, QString> { { id(1), id(2) } }));

        desk.replace(id(2), id(1), ids({ 1, 2 }));
        EXPECT_EQ(desk.job()->manualReplacements, (std::map<QString, QString> { { id(2), id(1) } }));
        // Only the latest swap is left after swapping there and back, with the photo coming in
        // first and the one going out second. An absent setting acts like false: no list is
        // created.
        if (swaps == true)
            EXPECT_EQ(desk.job()->explicitSwaps, (QList<ExplicitSwap> { ExplicitSwap { id(1), id(2) } }));
        else
            EXPECT_FALSE(desk.job()->explicitSwaps);

        // A replacement of the replacement drops the earlier one.
        desk.replace(id(1), id(3), ids({ 1, 3 }));
        EXPECT_EQ(desk.job()->manualReplacements, (std::map<QString, QString> { { id(1), id(3) } }));
        EXPECT_EQ(desk.recentEdits.size(), 3);
    }

    // Without a list the candidate's comparison is counted.
    {
        Desk desk(probe.services());
        desk.load(editJob(), false);
        ASSERT_EQ(desk.comparisonPhotos(id(2)), ids({ 1, 2 }));
        // The notice now speaks of the group instead of the current comparison, and counts 1: of
        // photos 1 and 2, only photo 2 is still kept.
        desk.replace(id(1), id(2));
        EXPECT_EQ(desk.replacementNotice(), "IMG_0002.JPG 换入 · IMG_0001.JPG 换出 · 本组已留 1 张");
        // Changes nothing, although photo 2 is kept by now: recentEdits stays at the one edit
        // before it.
        desk.replace(id(2), id(3));
        EXPECT_EQ(desk.recentEdits.size(), 1);
    }

    // Earlier swaps of the two photos stay when swaps are off.
    WeddingJob job = editJob();
    job.explicitSwaps = QList<ExplicitSwap> { { id(2), id(1) } };
    Desk desk(probe.services());
    desk.load(job, false);
    desk.replace(id(1), id(2), ids({ 1, 2 }));
    EXPECT_EQ(desk.job()->explicitSwaps, job.explicitSwaps);
}

TEST_F(ReviewEditTest, KeepComparedNamesTheDecision)
{
    WeddingJob job = editJob();
    // Photo 2 is excluded in editJob(), so it needs a keep decision for the first call to have
    // something to move out.
    job.decisions[id(2)] = ManualChoice::keep;
    Desk desk(probe.services());
    desk.load(job, false);

    // With false the first photo stays and the second is excluded. Unlike replace, this records no
    // replacement.
    desk.keepCompared(id(1), id(2), false, ids({ 1, 2, 3 }));
    EXPECT_EQ(desk.replacementNotice(), "保留 IMG_0001.JPG · 移出 IMG_0002.JPG · 当前对比已留 1 张");
    EXPECT_EQ(desk.job()->decisions.at(id(2)), ManualChoice::exclude);
    EXPECT_FALSE(desk.job()->manualReplacements);

    // With true both photos end up kept, which brings back photo 2, excluded a moment ago. Photo 3
    // is in the list but not kept, so the count is 2.
    desk.keepCompared(id(2), id(1), true, ids({ 1, 2, 3 }));
    EXPECT_EQ(desk.replacementNotice(), "两张都留 · 当前对比已留 2 张");
    EXPECT_EQ(desk.recentEdits.size(), 2);
}

} // namespace
