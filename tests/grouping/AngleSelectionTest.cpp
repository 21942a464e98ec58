/*
 * Checks which photos AngleSelection::groups() puts together as takes of one subject. A test
 * builds a job from fixture photos that match one another, then changes one property such as time,
 * topic, head turn, picture or source and compares the groups. Photos left alone don't appear in
 * the result, so two frames that fail to match give an empty list. Many cases lie in pairs just
 * inside and just outside a limit, and a changed limit must move both.
 */
#include "grouping/AngleSelection.h"

#include "SimilarityFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Fixtures;
using Groups = QList<QList<QString>>;

// Passes the job's own photos as the lookup by id. The test of unusable photos calls groups()
// directly as well, to hand it an empty lookup.
Groups groupsOf(const WeddingJob &job)
{
    return AngleSelection::groups(job, byID(job.photos));
}

// The shooting type stays at its default, under which wedding moments count; a test that wants
// otherwise sets it afterwards.
WeddingJob jobOf(QList<Photo> photos)
{
    WeddingJob job;
    job.photos = std::move(photos);
    return job;
}

// Adds faces of equal size side by side, all with the same yaw. Their first coordinate grows by
// 0.3, so three subjects start at 0.1, 0.4 and 0.7. The photo is taken by value and the caller's
// stays as it was.
Photo withSubjects(Photo photo, int count, double yaw = 0)
{
    for (int i = 0; i < count; ++i) {
        photo.faces.append(face(0.1 + 0.3 * i, 0.4, 0.1, 0.3));
        photo.faces.last().yaw = yaw;
    }
    return photo;
}

TEST(AngleSelection, WindowIs45SecondsWithACameraText7Without)
{
    struct Case {
        const char *camera;
        double seconds;
        bool grouped;
    };
    // The limits are inclusive: 45 s and 7 s still group, one second more doesn't.
    const Case cases[]
        = { { "Z9 3001", 45, true }, { "Z9 3001", 46, false }, { "", 7, true }, { "", 8, false } };
    for (const Case &c : cases) {
        const Groups groups
            = groupsOf(jobOf({ shot("a/1.jpg", 100, c.camera), shot("a/2.jpg", 100 + c.seconds, c.camera) }));
        EXPECT_EQ(groups.size(), c.grouped ? 1 : 0) << c.camera << " " << c.seconds;
    }
}

TEST(AngleSelection, ConfirmedWeddingMomentsNeverMix)
{
    Photo entrance = shot("a/1.jpg", 100);
    entrance.topics = QList { Topic::entrance };
    // Names no moment, so it may join the entrance. It must not serve as a bridge by which the tea
    // photo, 5 s later, gets in as well.
    Photo unknown = shot("a/2.jpg", 105);
    Photo tea = shot("a/3.jpg", 110);
    tea.topics = QList { Topic::tea };
    WeddingJob job = jobOf({ entrance, unknown, tea });
    EXPECT_EQ(groupsOf(job), (Groups { { "a/1.jpg", "a/2.jpg" } })) << "敬茶 never joins the 入场 group";
    job.shootingType = ShootingType::portrait;
    EXPECT_EQ(groupsOf(job), (Groups { { "a/1.jpg", "a/2.jpg", "a/3.jpg" } }))
        << "moments count only in weddings";
}

TEST(AngleSelection, HeadTurnLimitDependsOnTheNumberOfSubjects)
{
    // A turn of 0.55 parts two frames of a single subject, while the same turn is accepted with
    // three subjects.
    EXPECT_TRUE(
        groupsOf(jobOf({ withSubjects(shot("a/1.jpg", 0), 1), withSubjects(shot("a/2.jpg", 1), 1, 0.55) }))
            .isEmpty());
    EXPECT_EQ(
        groupsOf(jobOf({ withSubjects(shot("a/1.jpg", 0), 3), withSubjects(shot("a/2.jpg", 1), 3, 0.55) }))
            .size(),
        1);
    // Without prominent faces both frames must have faces or both none.
    Photo small = shot("a/2.jpg", 1);
    // Too small to count as prominent. One frame then has a face and the other none, which keeps
    // them apart.
    small.faces = { face(0.1, 0.1, 0.02, 0.03) };
    EXPECT_TRUE(groupsOf(jobOf({ shot("a/1.jpg", 0), small })).isEmpty());
}

TEST(AngleSelection, ExposureChangeMatchesThroughTheBackgroundOnlyWithACameraText)
{
    for (const QString &camera : { QStringLiteral("Z9 3001"), QString() }) {
        Photo a = withSubjects(shot("a/1.jpg", 0, camera), 1);
        // 5 s lies within both time windows, so the time can't be what separates the pair without
        // a camera text.
        Photo b = withSubjects(shot("a/2.jpg", 5, camera), 1);
        b.blocks = shifted(b.blocks, 20); // resemblance 20: too far for the direct test
        b.fingerprint ^= 0xFFFF'FFFFULL; // 32 bits
        EXPECT_EQ(groupsOf(jobOf({ a, b })).size(), camera.isEmpty() ? 0 : 1) << camera.toStdString();
    }
}

TEST(AngleSelection, FrameMustMatchTheAnchorAndTheLatestMember)
{
    // Each step moves 16 values by 60 levels: resemblance 5 to the previous frame, 10 to the one before.
    QList<Photo> photos;
    QList<int> drift = blocks();
    for (int i = 0; i < 3; ++i) {
        photos.append(shot(QStringLiteral("a/%1.jpg").arg(i), i));
        // The values are stored before the next step is added: photo 0 has none moved, photo 1 has
        // 16 and photo 2 has 32.
        photos.last().blocks = drift;
        for (int v = 16 * i; v < 16 * i + 16; ++v)
            drift[v] += 60;
    }
    photos.append(shot("a/3.jpg", 3));
    // Frame 2 is close to frame 1 but too far from frame 0, the anchor, so it opens a second
    // group. Frame 3 equals frame 2 and joins it there.
    photos.last().blocks = photos[2].blocks;
    EXPECT_EQ(groupsOf(jobOf(photos)), (Groups { { "a/0.jpg", "a/1.jpg" }, { "a/2.jpg", "a/3.jpg" } }));
}

TEST(AngleSelection, SourcesAreCameraFolderAndEditedGroup)
{
    // Two folders interleave in time and still give separate groups. a/3.jpg is alone with its
    // camera, and a/4.jpg comes 48 s after a/2.jpg, beyond the window of 45.
    WeddingJob job = jobOf({ shot("a/1.jpg", 0), shot("b/1.jpg", 1), shot("a/2.jpg", 2), shot("b/2.jpg", 3),
        shot("a/3.jpg", 4, "R5 77"), shot("a/4.jpg", 50) });
    EXPECT_EQ(groupsOf(job), (Groups { { "a/1.jpg", "a/2.jpg" }, { "b/1.jpg", "b/2.jpg" } }));

    job = jobOf({ shot("a/1.jpg", 0), shot("a/2.jpg", 1), shot("a/3.jpg", 2) });
    job.groups = { PhotoGroup { .photos = { "a/1.jpg", "a/2.jpg" } },
        PhotoGroup { .photos = { "a/2.jpg", "a/3.jpg" } } };
    EXPECT_EQ(groupsOf(job), (Groups { { "a/1.jpg", "a/2.jpg", "a/3.jpg" } }))
        << "without edits the groups play no part";
    // Once the groups have been edited by hand they separate photos. a/2.jpg is in both and counts
    // in the second, which leaves a/1.jpg alone.
    job.manualGroupEdits = true;
    EXPECT_EQ(groupsOf(job), (Groups { { "a/2.jpg", "a/3.jpg" } }))
        << "a photo in two groups counts in the later";
}

TEST(AngleSelection, PathListedTwiceIsOnePhotoItsFirstRecordWins)
{
    Photo first = shot("a/1.jpg", 0);
    first.topics = QList { Topic::entrance };
    Photo second = shot("a/1.jpg", 0);
    second.topics = QList { Topic::tea };
    Photo tea = shot("a/2.jpg", 1);
    tea.topics = QList { Topic::tea };
    // Read as an entrance, a/1.jpg can't join the tea photo. With the records swapped it can, and
    // it is still listed once.
    EXPECT_TRUE(groupsOf(jobOf({ first, second, tea })).isEmpty());
    EXPECT_EQ(groupsOf(jobOf({ second, first, tea })), (Groups { { "a/1.jpg", "a/2.jpg" } }));
}

TEST(AngleSelection, UnusablePhotosTakeNoPart)
{
    // Five photos with one defect apiece: no time, a read error, a nearly blank picture, one block
    // value too few and one too many. Without the defects their times would let them group.
    QList<Photo> photos { shot("a/1.jpg", std::nullopt), shot("a/2.jpg", 1), shot("a/3.jpg", 2),
        shot("a/4.jpg", 3), shot("a/5.jpg", 4) };
    photos[1].error = QStringLiteral("无法读取");
    photos[2].clipped = 0.996; // nearly blank
    photos[2].sharpness = 0.3;
    photos[3].blocks.removeLast();
    photos[4].blocks.append(0);
    WeddingJob job = jobOf(photos);
    EXPECT_TRUE(AngleSelection::groups(job, byID(photos)).isEmpty());
    EXPECT_TRUE(AngleSelection::groups(job, {}).isEmpty()) << "ids without a photo";

    Photo high = shot("a/6.jpg", 5);
    high.blocks = extremeBlocks(true);
    Photo low = shot("a/7.jpg", 6);
    low.blocks = extremeBlocks(false);
    // The same picture as the first, 2 s later. The opposite picture in between stays out but
    // doesn't end the group.
    Photo highAgain = high;
    highAgain.path = "a/8.jpg";
    highAgain.captured = 7;
    EXPECT_EQ(groupsOf(jobOf({ high, low, highAgain })), (Groups { { "a/6.jpg", "a/8.jpg" } }));
}

} // namespace
