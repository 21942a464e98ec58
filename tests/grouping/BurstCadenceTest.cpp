/*
 * Checks how BurstCadence::runs() cuts scenes into runs of frames taken in quick succession. A run
 * comes from a short step between two frames or from three frames close together, within one
 * scene, folder and camera. A turn of the framing or a clearly different picture cuts it even when
 * the times fit. The helpers make frames that differ in path and time alone, so a test changes
 * just the property it is about; frames in no run are missing from the result.
 */
#include "GroupingFixtures.h"

#include "grouping/BurstCadence.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Runs = QList<QList<QString>>;

// The runs of one scene holding the photos in the given order.
Runs runsOf(const QList<Photo> &photos)
{
    // Only the ids are filled in. The times, cameras and pictures come from the photo list, which
    // is passed separately.
    CaptureScene scene;
    for (const Photo &photo : photos)
        scene.photoIDs.append(photo.path);
    return BurstCadence::runs({ scene }, photos);
}

// Frames of one camera in one folder at the given times, named f0.jpg, f1.jpg...
QList<Photo> framesAt(const QList<double> &times)
{
    QList<Photo> photos;
    for (qsizetype i = 0; i < times.size(); ++i)
        photos.append(frame(QStringLiteral("a/f%1.jpg").arg(i), times[i]));
    return photos;
}

TEST(BurstCadence, QuickStepsAndTightTriplesMakeRuns)
{
    // A step of 0.85 s is enough for two frames and 0.86 s is not. Three frames at 0, 1.9 and 2.9
    // make a run although both steps are longer than that; at 0, 2.1 and 3.0 they don't. A single
    // frame is no run.
    const struct {
        QList<double> times;
        Runs runs;
    } cases[] = {
        { { 0, 0.85 }, { { "a/f0.jpg", "a/f1.jpg" } } },
        { { 0, 0.86 }, {} },
        { { 0, 1.9, 2.9 }, { { "a/f0.jpg", "a/f1.jpg", "a/f2.jpg" } } },
        { { 0, 2.1, 3.0 }, {} },
        { { 0, 0.5, 3.0, 3.5 }, { { "a/f0.jpg", "a/f1.jpg" }, { "a/f2.jpg", "a/f3.jpg" } } },
        { { 0, 0.3, 10, 10.2, 10.4 },
            { { "a/f0.jpg", "a/f1.jpg" }, { "a/f2.jpg", "a/f3.jpg", "a/f4.jpg" } } },
        { { 0, 5, 5.5, 20 }, { { "a/f1.jpg", "a/f2.jpg" } } },
        { { 0 }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.times.size() << " frames, last at " << c.times.last());
        EXPECT_EQ(runsOf(framesAt(c.times)), c.runs);
    }
    EXPECT_TRUE(BurstCadence::runs({}, framesAt({ 0, 0.1 })).isEmpty());
}

TEST(BurstCadence, OnlyDatedReadableFramesWithACameraTakePart)
{
    // Without the middle frame the other two lie 1 s apart: no run.
    EXPECT_EQ(runsOf(framesAt({ 0, 0.5, 1.0 })).size(), 1);
    // Each function spoils one thing in the middle frame: its time, its readability or its camera.
    const std::function<void(Photo &)> exclusions[] = {
        [](Photo &photo) { photo.captured.reset(); },
        [](Photo &photo) { photo.error = QStringLiteral("无法读取此 JPG 文件"); },
        [](Photo &photo) { photo.camera.clear(); },
    };
    for (const auto &exclude : exclusions) {
        // Built afresh in each round so that the defects don't add up.
        QList<Photo> photos = framesAt({ 0, 0.5, 1.0 });
        exclude(photos[1]);
        EXPECT_TRUE(runsOf(photos).isEmpty());
    }

    // Ids of the scene without a photo are skipped; a path listed twice is read from its first record.
    QList<Photo> photos = framesAt({ 0, 0.5 });
    // Were this later record used, the two frames would lie 99.5 s apart and make no run.
    photos.append(frame("a/f0.jpg", 100));
    CaptureScene scene { .photoIDs = { "missing", "a/f0.jpg", "a/f1.jpg" } };
    EXPECT_EQ(BurstCadence::runs({ scene }, photos), (Runs { { "a/f0.jpg", "a/f1.jpg" } }));
}

TEST(BurstCadence, CamerasFoldersAndScenesKeepTheirOwnRuns)
{
    // Three sources interleave, and within each the frames are 0.3 s apart: A with body 1 at 0 and
    // 0.3, B with body 1 at 0.1 and 0.4, A with body 2 at 0.2 and 0.5. The runs come in the order
    // of their first frames.
    QList<Photo> photos { frame("A/1.jpg", 0, "body 1"), frame("B/1.jpg", 0.1, "body 1"),
        frame("A/2.jpg", 0.2, "body 2"), frame("A/3.jpg", 0.3, "body 1"), frame("B/2.jpg", 0.4, "body 1"),
        frame("A/4.jpg", 0.5, "body 2") };
    EXPECT_EQ(runsOf(photos),
        (Runs { { "A/1.jpg", "A/3.jpg" }, { "B/1.jpg", "B/2.jpg" }, { "A/2.jpg", "A/4.jpg" } }));

    // 0.1 s apart would be a run, but the frames belong to different scenes.
    const QList<Photo> two = framesAt({ 0, 0.1 });
    EXPECT_TRUE(BurstCadence::runs(
        { CaptureScene { .photoIDs = { "a/f0.jpg" } }, CaptureScene { .photoIDs = { "a/f1.jpg" } } }, two)
                    .isEmpty());
}

TEST(BurstCadence, ATurnOfTheFramingAlwaysCuts)
{
    // Steps of 0.2 s throughout, so a cut can come only from the framing.
    QList<Photo> photos = framesAt({ 0, 0.2, 0.4, 0.6 });
    photos[2].width = photos[3].width = 4000;
    photos[2].height = photos[3].height = 6000; // 0.67 against 1.5
    EXPECT_EQ(runsOf(photos), (Runs { { "a/f0.jpg", "a/f1.jpg" }, { "a/f2.jpg", "a/f3.jpg" } }));

    // f3 is still upright, yet the run holds: a frame is compared with the one before it, and f2
    // of unknown size cuts on neither side.
    photos[2].width = 0; // an unknown size tells nothing
    EXPECT_EQ(runsOf(photos).size(), 1);
    // f2 now differs from both neighbours, so f2 and f3 are each left alone and drop out.
    photos[2].width = 4000;
    photos[2].height = 0; // aspect 4000 / 1: a stretch of its own
    EXPECT_EQ(runsOf(photos), (Runs { { "a/f0.jpg", "a/f1.jpg" } }));

    QList<Photo> close = framesAt({ 0, 0.2 });
    close[1].width = 6000;
    close[1].height = 3700; // 1.62 against 1.5: 0.12 apart
    EXPECT_EQ(runsOf(close).size(), 1);
}

TEST(BurstCadence, AnotherPictureCutsWhenFingerprintAndBlocksBothDiffer)
{
    // Gives the second of two frames another fingerprint and other blocks. At 0.2 s apart they
    // would make a run, so an empty result means the picture cut it.
    const auto cut = [](quint64 fingerprint, QList<int> blocks) {
        QList<Photo> photos = framesAt({ 0, 0.2 });
        photos[1].fingerprint = fingerprint;
        photos[1].blocks = blocks;
        return runsOf(photos).isEmpty();
    };
    const quint64 bits32 = 0xFFFFFFFFULL;
    const quint64 bits31 = 0x7FFFFFFFULL;
    // The two lists differ by 1 in each value and lie on either side of the block limit. Likewise
    // 32 changed fingerprint bits are enough and 31 are not. Both measures have to reach their
    // limit for a cut.
    QList<int> mean49(192, 149);
    QList<int> mean48(192, 148);
    EXPECT_TRUE(cut(bits32, mean49));
    EXPECT_TRUE(cut(~0ULL, mean49));
    EXPECT_FALSE(cut(bits32, mean48));
    EXPECT_FALSE(cut(bits31, mean49));
    EXPECT_FALSE(cut(bits32, {}));
    // 189 values are one block of three short of 192. Blocks that can't be compared don't cut, and
    // neither do missing ones.
    EXPECT_FALSE(cut(bits32, mean49.mid(0, 189)));
    // Stored values no scan writes: the differences are summed without overflow.
    EXPECT_TRUE(cut(bits32, QList<int>(192, std::numeric_limits<int>::min())));
    QList<Photo> extremes = framesAt({ 0, 0.2 });
    // The difference per value is 4294967295, too large for an int, and 192 of them sum to
    // 824633720640, which needs 64 bits.
    extremes[0].blocks = QList<int>(192, std::numeric_limits<int>::max());
    extremes[1].blocks = QList<int>(192, std::numeric_limits<int>::min());
    extremes[1].fingerprint = bits32;
    EXPECT_TRUE(runsOf(extremes).isEmpty());
}

} // namespace
