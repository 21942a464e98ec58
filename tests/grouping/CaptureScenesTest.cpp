/*
 * Tests how classify() splits a job into scenes and how the colour palettes of photos are
 * computed. Dated photos are put in order of time with the undated ones after them, and the
 * sequence is cut at long pauses, changes of scene folder or look, and new wedding moments. The
 * scene tests compare lists of ids, so both the cuts and the order inside a scene count. The
 * palette tests feed in block values directly and check the share of each brightness and colour
 * bin, then the inputs that give no palette.
 */
#include "GroupingFixtures.h"

#include "grouping/CaptureScenes.h"
#include "grouping/SceneCues.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace CaptureScenes;

// Drops the start and end times, so a test that cares about those calls classify() itself.
QList<QList<QString>> sceneIDs(const WeddingJob &job)
{
    QList<QList<QString>> ids;
    for (const CaptureScene &scene : classify(job))
        ids.append(scene.photoIDs);
    return ids;
}

WeddingJob jobOf(const QList<Photo> &photos)
{
    WeddingJob job;
    job.photos = photos;
    return job;
}

TEST(CaptureScenes, NoPhotosGiveNoScenesAndOnePhotoOneScene)
{
    WeddingJob job;
    // A group that names photos the job doesn't have must not bring forth a scene.
    job.groups = { PhotoGroup { .photos = { "a.jpg", "b.jpg" } } };
    EXPECT_TRUE(classify(job).isEmpty());

    // With one photo the scene starts and ends at the same moment, fraction included.
    job.photos = { frame("a.jpg", 7200.5) };
    const QList<CaptureScene> expected { CaptureScene {
        .photoIDs = { "a.jpg" }, .started = 7200.5, .ended = 7200.5 } };
    EXPECT_EQ(classify(job), expected);
}

TEST(CaptureScenes, APauseOfMoreThan150SecondsCuts)
{
    EXPECT_EQ(sceneIDs(jobOf({ frame("a/1.jpg", 1000), frame("a/2.jpg", 1150) })),
        (QList<QList<QString>> { { "a/1.jpg", "a/2.jpg" } }));
    // 150 s still belongs to the scene; half a second more cuts.
    EXPECT_EQ(sceneIDs(jobOf({ frame("a/1.jpg", 1000), frame("a/2.jpg", 1150.5) })),
        (QList<QList<QString>> { { "a/1.jpg" }, { "a/2.jpg" } }));

    // The pause is counted from the frame before, not from the start of the scene: 200 - 30 = 170
    // s cuts. The first scene ends at its last photo, 30, and not where the next begins.
    const QList<CaptureScene> scenes = classify(
        jobOf({ frame("a/1.jpg", 10), frame("a/2.jpg", 20), frame("a/3.jpg", 30), frame("a/4.jpg", 200) }));
    ASSERT_EQ(scenes.size(), 2);
    EXPECT_EQ(scenes[0].started, 10);
    EXPECT_EQ(scenes[0].ended, 30);
    EXPECT_EQ(scenes[1].started, 200);
}

TEST(CaptureScenes, DatedFramesOfCameraFoldersInterleaveUndatedOnesSplitByFolder)
{
    // Listed out of order, with times from 0 to 3 spread over two camera folders. Both folders
    // reduce to the scene folder "A", so the frames merge into one sequence by time.
    const QList<Photo> dated { frame("A/Sony/DSC1.JPG", 3), frame("A/Canon/IMG1.JPG", 0),
        frame("A/Canon/IMG2.JPG", 2), frame("A/Sony/DSC2.JPG", 1) };
    EXPECT_EQ(sceneIDs(jobOf(dated)),
        (QList<QList<QString>> {
            { "A/Canon/IMG1.JPG", "A/Sony/DSC2.JPG", "A/Canon/IMG2.JPG", "A/Sony/DSC1.JPG" } }));

    // Without times nothing can interleave the cameras. Their folders stay apart, and the order
    // follows the paths, so Canon comes first although the list starts with Sony.
    QList<Photo> undated = dated;
    for (Photo &photo : undated)
        photo.captured.reset();
    EXPECT_EQ(sceneIDs(jobOf(undated)),
        (QList<QList<QString>> {
            { "A/Canon/IMG1.JPG", "A/Canon/IMG2.JPG" }, { "A/Sony/DSC1.JPG", "A/Sony/DSC2.JPG" } }));
}

TEST(CaptureScenes, SceneFolderDropsACameraFolderOfDatedPhotosOnly)
{
    // A camera folder is dropped when it directly holds the photo and its name begins with a
    // camera word; the folders above it stay. "My Canon" merely contains the word and is kept.
    // Undated photos keep the camera folder, and a photo without a remaining folder gives an empty
    // string.
    const struct {
        const char *path;
        bool dated;
        const char *folder;
    } cases[] = {
        { "Ceremony/Canon R5/IMG_1.CR3", true, "Ceremony" },
        { "Ceremony/机位2/1.jpg", true, "Ceremony" },
        { "Day/Ceremony/相机B/1.jpg", true, "Day/Ceremony" },
        { "Ceremony/SONY A7/1.jpg", true, "Ceremony" }, // compared in lower case
        { "Ceremony/Cameraman/1.jpg", true, "Ceremony" }, // a prefix, not a whole name
        { "Nikon Z9/1.jpg", true, "" },
        { "Ceremony/Canon R5/IMG_1.CR3", false, "Ceremony/Canon R5" },
        { "Ceremony/Main/1.jpg", true, "Ceremony/Main" },
        { "My Canon/1.jpg", true, "My Canon" },
        { "1.jpg", true, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sceneFolder(frame(c.path, c.dated ? std::optional(5.0) : std::nullopt)), c.folder);
    }
}

TEST(CaptureScenes, DatedAndUndatedLooksAndMomentsCut)
{
    // Dated photos come first; the first undated one starts a scene.
    EXPECT_EQ(sceneIDs(jobOf(
                  { frame("a/2.jpg", std::nullopt), frame("a/1.jpg", 4), frame("a/3.jpg", std::nullopt) })),
        (QList<QList<QString>> { { "a/1.jpg" }, { "a/2.jpg", "a/3.jpg" } }));

    // Two camera folders of one scene folder, one of them a look.
    WeddingJob looks = jobOf({ frame("A/Canon/1.jpg", 0), frame("A/Sony/2.jpg", 1) });
    EXPECT_EQ(sceneIDs(looks).size(), 1);
    // Naming one camera folder as a look sets it apart from its neighbour, though both reduce to
    // "A" and the times are 1 s apart.
    looks.lookFolders = QList<QString> { "A/Canon" };
    EXPECT_EQ(sceneIDs(looks), (QList<QList<QString>> { { "A/Canon/1.jpg" }, { "A/Sony/2.jpg" } }));

    // A scene takes the first moment its photos name; photos naming none never cut.
    WeddingJob moments = jobOf({ frame("a/x1.jpg", 0), frame("a/仪式2.jpg", 1), frame("a/x3.jpg", 2),
        frame("a/晚宴4.jpg", 3), frame("a/仪式5.jpg", 4) });
    // The first photo names nothing and joins the ceremony that follows. The later ceremony photo
    // opens a third scene: a moment that returns isn't added to its earlier scene.
    EXPECT_EQ(sceneIDs(moments),
        (QList<QList<QString>> {
            { "a/x1.jpg", "a/仪式2.jpg", "a/x3.jpg" }, { "a/晚宴4.jpg" }, { "a/仪式5.jpg" } }));
    // Moments cut weddings only, so the same photos are one scene here.
    moments.shootingType = ShootingType::portrait;
    EXPECT_EQ(sceneIDs(moments).size(), 1);

    // The photographer's topics name a moment; the recognised ones don't.
    WeddingJob manual = jobOf({ frame("a/x1.jpg", 0), frame("a/仪式2.jpg", 1) });
    // Recognised as banquet next to a file name that says ceremony, and still no cut.
    manual.photos[0].topics = QList<Topic> { Topic::banquet };
    EXPECT_EQ(sceneIDs(manual).size(), 1);
    // The map is optional and must exist before an entry can go in. The same topic set by hand now
    // names a moment that differs from the second photo's.
    manual.manualTopics.emplace();
    manual.manualTopics->emplace("a/x1.jpg", QList<Topic> { Topic::banquet });
    EXPECT_EQ(sceneIDs(manual).size(), 2);
}

TEST(CaptureScenes, APathListedTwiceEntersOnceAsItsFirstRecord)
{
    // The third record repeats the first path with another time and, below, another camera;
    // neither gives it a second place in the scene.
    WeddingJob job = jobOf({ frame("a/1.jpg", 10), frame("a/2.jpg", 11), frame("a/1.jpg", 5) });
    job.photos[2].camera = QStringLiteral("other");
    const QList<CaptureScene> scenes = classify(job);
    ASSERT_EQ(scenes.size(), 1);
    EXPECT_EQ(scenes[0].photoIDs, (QList<QString> { "a/1.jpg", "a/2.jpg" }));
}

TEST(ScenePalette, UniformBlocksShareTheirBrightnessBetweenTwoLevels)
{
    // (200 + 2 x 100 + 50) / 256 = 1.7578125: warm, level 1 with 0.7578125 towards level 2.
    const std::optional<Palette> warm = blockPalette(uniformBlocks(200, 100, 50));
    ASSERT_TRUE(warm);
    // Starts at zero, so the comparison also requires that the colour reaches no bin besides 17
    // and 18.
    Palette expected {};
    expected[17] = 0.2421875;
    expected[18] = 0.7578125;
    for (size_t bin = 0; bin < expected.size(); ++bin)
        EXPECT_NEAR((*warm)[bin], expected[bin], 1e-12) << "bin " << bin;

    // The tested colour classes take four bins each, one per brightness level: neutral from 0,
    // green from 4, cool from 8, between from 12 and warm from 16. For 60, 120, 60 the brightness
    // is (60 + 240 + 60) / 256 = 1.41, level 1, hence bin 4 + 1 = 5.
    const struct {
        int r, g, b, bin;
    } classes[] = {
        { 128, 128, 140, 2 }, // chroma 12: neutral
        { 60, 120, 60, 5 }, // green
        { 40, 60, 120, 9 }, // cool
        { 120, 100, 100, 13 }, // between
        { 255, 255, 255, 3 }, // brightest
        { 0, 0, 0, 0 },
    };
    for (const auto &c : classes) {
        SCOPED_TRACE(c.bin);
        const std::optional<Palette> palette = blockPalette(uniformBlocks(c.r, c.g, c.b));
        ASSERT_TRUE(palette);
        // Only above zero, since a brightness between two levels leaves part of the weight in the
        // next bin.
        EXPECT_GT((*palette)[size_t(c.bin)], 0.0);
    }
}

TEST(ScenePalette, TheCentreBelowTheTopCountsLessAndEveryPaletteSumsToOne)
{
    // Top two rows warm and bright, the rest neutral and dark: 16 full blocks against 48 weighed ones.
    QList<int> blocks = uniformBlocks(0, 0, 0);
    // 48 values are 16 blocks of three, the first two rows of eight. Their brightness is (255 + 2
    // x 245 + 30) / 256 = 3.03. Level 3 is the highest, so the whole weight goes to bin 16 + 3 =
    // 19.
    for (int i = 0; i < 48; i += 3) {
        blocks[i] = 255;
        blocks[i + 1] = 245;
        blocks[i + 2] = 30;
    }
    const std::optional<Palette> palette = blockPalette(blocks);
    ASSERT_TRUE(palette);
    EXPECT_NEAR((*palette)[19], 16.0 / 48.4, 1e-12);
    // The 48 dark blocks weigh 32.4 together instead of 48, because those in the centre count
    // less. With the 16 full ones the total is 48.4, by which both shares are divided.
    EXPECT_NEAR((*palette)[0], 32.4 / 48.4, 1e-12);

    // A fixed seed gives the same noise in each run of the test. The unsigned product wraps by
    // definition, and the shift keeps the top byte, so the values lie between 0 and 255.
    uint32_t seed = 7;
    for (int round = 0; round < 20; ++round) {
        QList<int> noise;
        for (int i = 0; i < 192; ++i)
            noise.append(int((seed = seed * 1664525u + 1013904223u) >> 24));
        const std::optional<Palette> random = blockPalette(noise);
        ASSERT_TRUE(random);
        EXPECT_NEAR(std::accumulate(random->begin(), random->end(), 0.0), 1.0, 1e-12);
    }
}

TEST(ScenePalette, PhotosWithoutUsableBlocksHaveNone)
{
    EXPECT_FALSE(blockPalette({}));
    EXPECT_FALSE(blockPalette(uniformBlocks(1, 2, 3).mid(0, 189)));
    // Values a stored document may hold but no scan writes: a block far below 0 would index below bin 0.
    QList<int> negative = uniformBlocks(10, 10, 10);
    // The brightness would be -1200 / 256 = -4.7, several levels below the lowest.
    negative[0] = negative[1] = negative[2] = -300;
    EXPECT_FALSE(blockPalette(negative));
    QList<int> huge = uniformBlocks(10, 10, 10);
    // One value out of range among 192 is enough to refuse the palette.
    huge[5] = std::numeric_limits<int>::max();
    EXPECT_FALSE(blockPalette(huge));

    Photo photo = frame("a.jpg", 0);
    EXPECT_TRUE(palette(photo));
    photo.error = QStringLiteral("无法读取此 JPG 文件");
    EXPECT_FALSE(palette(photo));
    // The error has to go first, or the blank picture below would be refused for the wrong reason.
    photo.error.reset();
    photo.clipped = 0.999;
    photo.sharpness = 0.3;
    EXPECT_FALSE(palette(photo)); // nearly blank
}

} // namespace
