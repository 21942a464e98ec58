/*
 * Tests which frames have an exposure band that counts as a fixed part of the background.
 * stableBackgroundBands() takes a whole job and returns the paths of the frames that pass on two
 * grounds: their own band and subjects qualify, and enough similar frames nearby in time show the
 * same band. The first test alters a series of three and looks up the first frame. The other two
 * cover a frame that fails by its own subjects and the window of neighbours that is searched.
 */
#include "SelectionFixtures.h"

#include "selection/StableBackgroundBands.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
    const char *name;
    std::function<void(QList<Photo> &)> change; // applied to a series of three frames, 2 s apart
    // Only the first photo is looked up in the result. Changes to s[0] therefore test a frame's
    // own conditions, and changes to s[1] or s[2] test how its neighbours confirm it.
    bool firstStable;
};

} // namespace

TEST(StableBackgroundBands, BandThatRepeatsBesideClearSharpSubjects)
{
    const QList<Case> cases = {
        { "three alike", [](QList<Photo> &) {}, true },
        { "horizontal band",
            [](QList<Photo> &s) {
                // Changing all three frames keeps them in agreement, so the direction of the band
                // is what fails.
                for (Photo &p : s)
                    p.technical->band->axis = ExposureBand::Axis::rows;
            },
            false },
        { "cut 30 is too wide",
            [](QList<Photo> &s) {
                // The unchanged cut is 28. This limit applies to the frame being judged: a
                // neighbour with a cut of 31 still confirms the band, as the row with a band 3
                // steps off shows.
                for (Photo &p : s)
                    p.technical->band->cut = 30;
            },
            false },
        { "cut 100 on the right",
            [](QList<Photo> &s) {
                for (Photo &p : s) {
                    // Counted from the right edge the band covers 128 - 100 = 28 steps, as wide as
                    // the usual one on the left, and it starts at 100 / 128 = 0.78.
                    p.technical->band = ExposureBand { .axis = ExposureBand::Axis::columns,
                        .cut = 100,
                        .nearStart = false,
                        .coverage = 0.5,
                        .dark = 30,
                        .contrast = 40 };
                    p.faces = { detailedFace(0.3),
                        detailedFace(0.55) }; // right edges 0.42 and 0.67, band at 0.78
                }
            },
            true },
        { "dark too deep", [](QList<Photo> &s) { s[0].technical->band->dark = 21; }, false },
        { "similar frame with a flash-sync band",
            [](QList<Photo> &s) {
                // 25 and 17 are only 8 apart, which the next row shows to be tolerated. What fails
                // here is the middle frame's dark band together with its strong contrast of 60.
                s[0].technical->band->dark = s[2].technical->band->dark = 25;
                s[1].technical->band->dark = 17;
            },
            false },
        { "similar frame with a dark band of weak contrast",
            [](QList<Photo> &s) {
                s[0].technical->band->dark = s[2].technical->band->dark = 25;
                s[1].technical->band->dark = 17;
                s[1].technical->band->contrast = 49; // not flash sync; within 19 of 60
            },
            true },
        { "flat edge",
            [](QList<Photo> &s) {
                s[0].blocks = edgeBlocks({ 3, 3, 3, 3, 3, 3, 3, 3 });
            },
            false },
        { "too few blocks", [](QList<Photo> &s) { s[0].blocks.removeLast(); }, false },
        { "one subject",
            [](QList<Photo> &s) {
                for (Photo &p : s)
                    p.faces = { detailedFace(0.4) };
            },
            false },
        { "soft subject", [](QList<Photo> &s) { s[0].faces[1].detail = 17.9; }, false },
        { "subject without detail", [](QList<Photo> &s) { s[0].faces[1].detail.reset(); }, false },
        { "subject 0.03 from the band", [](QList<Photo> &s) { s[0].faces[0].x = 28 / 128.0 + 0.03; }, false },
        { "no capture time", [](QList<Photo> &s) { s[0].captured.reset(); }, false },
        { "no camera",
            [](QList<Photo> &s) {
                // The three camera names are still equal, though empty: a missing name is not
                // taken as a match.
                for (Photo &p : s)
                    p.camera.clear();
            },
            false },
        { "band 4 steps off", [](QList<Photo> &s) { s[2].technical->band->cut = 32; }, false },
        { "band 3 steps off", [](QList<Photo> &s) { s[2].technical->band->cut = 31; }, true },
        { "other side", [](QList<Photo> &s) { s[2].technical->band->nearStart = false; }, false },
        { "dark 13 off", [](QList<Photo> &s) { s[2].technical->band->dark = 43; }, false },
        { "contrast 20 off", [](QList<Photo> &s) { s[2].technical->band->contrast = 80; }, false },
        { "only two frames", [](QList<Photo> &s) { s.removeLast(); }, false },
        // A frame that does not count as similar neither confirms nor spoils the band.
        { "19 s away", [](QList<Photo> &s) { *s[2].captured = 1019; }, false },
        { "other camera", [](QList<Photo> &s) { s[2].camera = QStringLiteral("X 2"); }, false },
        { "other folder", [](QList<Photo> &s) { s[2].path = QStringLiteral("party/IMG_3.jpg"); }, false },
        { "other size", [](QList<Photo> &s) { s[2].width = 5999; }, false },
        { "other subject count", [](QList<Photo> &s) { s[2].faces.append(detailedFace(0.85)); }, false },
        { "other look",
            [](QList<Photo> &s) {
                s[2].blocks = edgeBlocks({ 50, 52, 55, 60, 70, 74, 51, 49 });
            },
            false },
    };
    for (const Case &test : cases) {
        WeddingJob job;
        job.photos = { bandedFrame(1, 0), bandedFrame(2, 2), bandedFrame(3, 4) };
        test.change(job.photos);
        EXPECT_EQ(Selection::stableBackgroundBands(job).contains(job.photos[0].path), test.firstStable)
            << test.name;
    }
}

TEST(StableBackgroundBands, EachFrameOnItsOwnAccount)
{
    // Three alike frames are enough, so the first three can confirm each other whatever becomes of
    // the fourth.
    WeddingJob job;
    job.photos = { bandedFrame(1, 0), bandedFrame(2, 2), bandedFrame(3, 4), bandedFrame(4, 6) };
    job.photos[3].faces[0].detail = 10; // its own subjects fail, so its band stays
    EXPECT_EQ(Selection::stableBackgroundBands(job),
        (QSet<QString> { "ceremony/IMG_1.jpg", "ceremony/IMG_2.jpg", "ceremony/IMG_3.jpg" }));
}

TEST(StableBackgroundBands, SeriesWindowIsTenFramesEachSide)
{
    // In capture order (the job stores them shuffled): the first frame, nine unrelated frames, an alike
    // frame ten places after the first and another eleven places after it, all within 18 s.
    WeddingJob job;
    job.photos.append(bandedFrame(0, 0));
    // Frames of another camera can't confirm the band but still take up places in the window.
    // Prepending them leaves the job out of capture order, so places have to be counted by time
    // and not by position in the list.
    for (int i = 1; i <= 9; ++i) {
        Photo other = bandedFrame(i, i);
        other.camera = QStringLiteral("X 2");
        job.photos.prepend(other);
    }
    job.photos.append(bandedFrame(10, 10));
    job.photos.append(bandedFrame(11, 11));
    // IMG_10 is the last frame inside the window and IMG_11 lies one place beyond it. With the
    // first frame that makes two alike, one fewer than needed.
    EXPECT_FALSE(Selection::stableBackgroundBands(job).contains("ceremony/IMG_0.jpg"));
    // Index 0 holds IMG_9, which was prepended last. Without it IMG_10 is nine places away and
    // IMG_11 ten, so three alike frames are within reach.
    job.photos.removeAt(0); // one unrelated frame fewer: the eleventh place moves into the window
    EXPECT_TRUE(Selection::stableBackgroundBands(job).contains("ceremony/IMG_0.jpg"));
}
