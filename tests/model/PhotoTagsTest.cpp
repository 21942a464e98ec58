/*
 * Pins how a photo's tags are put together. A manual list takes the place of the automatic
 * sources, which are stored topics (or a people count where none are stored), folder names, moment
 * anchors and the still hint. A still override applies on top of either, and then topics are
 * adjusted: decor splits by people, a cat or dog adds pet, and untagged drops out. Results are
 * compared as lists, so their order is part of what is checked.
 */
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

namespace {

const QString cameraA = QStringLiteral("ILCE-7M4 501");
const QString cameraB = QStringLiteral("EOS R5 77");

// The height matters to the decor rule, which treats a face of 0.25 differently from one of 0.1.
Face face(double h)
{
    Face f;
    f.h = h;
    f.w = h;
    return f;
}

// The camera is fixed to cameraA, so an anchor applies or not depending on the camera given to the
// anchor. Leaving topics at nullopt means none were stored, which is not the same as an empty
// list.
Photo photo(const char *path, std::optional<QList<Topic>> topics, int faces = 0, double faceHeight = 0.1)
{
    Photo p;
    p.path = path;
    p.topics = topics;
    p.camera = cameraA;
    for (int i = 0; i < faces; ++i)
        p.faces.append(face(faceHeight));
    return p;
}

MomentAnchor anchor(double time, const QString &camera, WeddingMoment moment)
{
    return MomentAnchor { .id = "x", .time = time, .camera = camera, .moment = moment };
}

using Topics = QList<Topic>;

} // namespace

TEST(PhotoTags, AManualEntryKeepsOnlyTheManualTopics)
{
    WeddingJob job;
    Photo p = photo("接亲/幕后/a.jpg", std::nullopt, 2);
    p.captured = 100;
    p.stillHint = true;
    // The folder 接亲 on its own would give action. The anchor's moment takes its place, which is
    // why the expected list has tea and no action.
    job.momentAnchors = QList<MomentAnchor> { anchor(50, cameraA, WeddingMoment::tea) };
    EXPECT_EQ(tags(job, p), (Topics { Topic::couple, Topic::still, Topic::tea, Topic::backstage }))
        << "without a manual entry the names, the anchor, the people count and the hint all count";

    job.manualTopics = std::map<QString, QList<Topic>> { { p.path, Topics { Topic::bride } } };
    EXPECT_EQ(tags(job, p), (Topics { Topic::bride }));

    // An empty manual list is still a manual entry.
    (*job.manualTopics)[p.path] = Topics {};
    // The folder names, the two faces and the still hint are all still there, yet none of them
    // gets through.
    EXPECT_EQ(tags(job, p), Topics {});
    (*job.manualTopics)[p.path] = Topics { Topic::cat, Topic::untagged };
    // The still hint stays ignored, but the pet topic that follows from a cat is added even to a
    // manual list, and untagged is removed.
    EXPECT_EQ(tags(job, p), (Topics { Topic::cat, Topic::pet }));
    // Unlike the hint, an override reaches a manual list as well.
    job.stillOverrides = std::map<QString, bool> { { p.path, true } };
    EXPECT_EQ(tags(job, p), (Topics { Topic::still, Topic::cat, Topic::pet }));
}

TEST(PhotoTags, DecorBecomesWithPeopleOrEmpty)
{
    // A stored decor topic is dropped when a face is large, or when vision failed and no face was
    // found. A manual one is kept in both cases and still has to be split. When decorHasPeople is
    // set it decides over the faces: two small faces with false give decorEmpty, and no faces with
    // true give decorPeople.
    const struct {
        const char *what;
        bool manual;
        int faces;
        double faceHeight;
        std::optional<bool> decorHasPeople;
        bool visionFailed;
        Topics expected;
    } cases[] = {
        { "a large face, stored", false, 1, 0.25, std::nullopt, false, {} },
        { "a large face, manual", true, 1, 0.25, std::nullopt, false, { Topic::decorPeople } },
        { "a large face, manual, no people", true, 1, 0.25, false, false, { Topic::decorEmpty } },
        { "small faces", false, 2, 0.1, std::nullopt, false, { Topic::decorPeople } },
        { "people seen", false, 0, 0, true, false, { Topic::decorPeople } },
        { "small faces, no people seen", false, 2, 0.1, false, false, { Topic::decorEmpty } },
        { "no faces, vision failed", false, 0, 0, std::nullopt, true, {} },
        { "no faces, vision failed, manual", true, 0, 0, std::nullopt, true, { Topic::decorEmpty } },
        { "no faces", false, 0, 0, std::nullopt, false, { Topic::decorEmpty } },
    };
    for (const auto &c : cases) {
        WeddingJob job;
        job.shootingType = ShootingType::event;
        Photo p = photo("a.jpg", Topics { Topic::decor }, c.faces, c.faceHeight);
        p.decorHasPeople = c.decorHasPeople;
        p.visionFailed = c.visionFailed;
        if (c.manual)
            job.manualTopics = std::map<QString, QList<Topic>> { { p.path, Topics { Topic::decor } } };
        EXPECT_EQ(tags(job, p), c.expected) << c.what;
    }
}

TEST(PhotoTags, AnchorsOfTheSameCameraAtOrBeforeTheCaptureTime)
{
    WeddingJob job;
    Photo p = photo("接亲/a.jpg", Topics { Topic::vows, Topic::bride }, 2);
    p.captured = 1000;
    // The stored order was vows then bride, so tags come out in an order of their own. The folder
    // name adds action beside the stored vows.
    EXPECT_EQ(tags(job, p), (Topics { Topic::bride, Topic::action, Topic::vows }));

    // A matching anchor replaces the moments from both the folder and the stored topics: with tea,
    // action and vows both go while bride stays. The time limit is inclusive, so 1000 counts for a
    // photo taken at 1000 and 1000.001 doesn't. Among matching anchors the position in the list
    // decides, not the time: tea at 700 is listed after fireworks at 800 and wins.
    const struct {
        const char *what;
        QList<MomentAnchor> anchors;
        Topics expected;
    } cases[] = {
        { "earlier, same camera", { anchor(900, cameraA, WeddingMoment::tea) },
            { Topic::bride, Topic::tea } },
        { "exactly at the capture time", { anchor(1000, cameraA, WeddingMoment::tea) },
            { Topic::bride, Topic::tea } },
        { "pickup gives action", { anchor(900, cameraA, WeddingMoment::pickup) },
            { Topic::bride, Topic::action } },
        { "another camera", { anchor(900, cameraB, WeddingMoment::tea) },
            { Topic::bride, Topic::action, Topic::vows } },
        { "later skipped for an earlier one",
            { anchor(800, cameraA, WeddingMoment::fireworks), anchor(1000.001, cameraA, WeddingMoment::tea) },
            { Topic::bride, Topic::fireworks } },
        { "the last matching one wins",
            { anchor(800, cameraA, WeddingMoment::fireworks), anchor(700, cameraA, WeddingMoment::tea) },
            { Topic::bride, Topic::tea } },
        { "none", {}, { Topic::bride, Topic::action, Topic::vows } },
    };
    for (const auto &c : cases) {
        job.momentAnchors = c.anchors;
        EXPECT_EQ(tags(job, p), c.expected) << c.what;
    }

    job.momentAnchors = QList<MomentAnchor> { anchor(900, cameraA, WeddingMoment::tea) };
    // Without a capture time no anchor can be placed before the photo, so the folder and stored
    // moments return.
    p.captured.reset();
    EXPECT_EQ(tags(job, p), (Topics { Topic::bride, Topic::action, Topic::vows })) << "an undated photo";

    job.shootingType = ShootingType::portrait;
    p.captured = 1000;
    // The folder no longer adds action and the anchor adds no tea, but the stored vows stay.
    EXPECT_EQ(tags(job, p), (Topics { Topic::bride, Topic::vows })) << "no moments outside weddings";
}

TEST(PhotoTags, AWeddingCeremonyWithoutFacesIsADetail)
{
    WeddingJob job;
    Photo p = photo("a.jpg", Topics { Topic::ceremony });
    EXPECT_EQ(tags(job, p), (Topics { Topic::weddingDetails }));
    // After a vision failure, finding no faces proves nothing, so the ceremony topic is left
    // alone.
    p.visionFailed = true;
    EXPECT_EQ(tags(job, p), (Topics { Topic::ceremony }));
    p.visionFailed = false;
    p.faces = { face(0.1) };
    EXPECT_EQ(tags(job, p), (Topics { Topic::ceremony }));
    // The faces are cleared again below, so the job's type is the one difference from the first
    // check.
    job.shootingType = ShootingType::event;
    p.faces.clear();
    EXPECT_EQ(tags(job, p), (Topics { Topic::ceremony }));
}

TEST(PhotoTags, PeopleCountOnlyForPhotosWithoutStoredTopics)
{
    WeddingJob job;
    job.shootingType = ShootingType::general;
    const struct {
        int faces;
        Topics expected;
    } cases[] = { { 0, {} }, { 1, { Topic::solo } }, { 2, { Topic::couple } }, { 5, { Topic::group } } };
    for (const auto &c : cases)
        EXPECT_EQ(tags(job, photo("a.jpg", std::nullopt, c.faces)), c.expected) << c.faces;
    // An empty stored list is still a stored one, so two faces don't add couple.
    EXPECT_EQ(tags(job, photo("a.jpg", Topics {}, 2)), Topics {});
}

TEST(PhotoTags, StillLifeOverridesAndPets)
{
    WeddingJob job;
    job.shootingType = ShootingType::general;
    Photo p = photo("a.jpg", Topics { Topic::still, Topic::dog, Topic::untagged });
    EXPECT_EQ(tags(job, p), (Topics { Topic::still, Topic::dog, Topic::pet }));
    // False removes still from both places it could come from, the stored topic and the hint.
    job.stillOverrides = std::map<QString, bool> { { "a.jpg", false } };
    p.stillHint = true;
    EXPECT_EQ(tags(job, p), (Topics { Topic::dog, Topic::pet }));

    // Overrides go by path. b.jpg has none, so its hint counts.
    Photo hinted = photo("b.jpg", Topics {});
    hinted.stillHint = true;
    EXPECT_EQ(tags(job, hinted), (Topics { Topic::still }));
}

TEST(PhotoTags, NamedSubjectsFollowTheJobsType)
{
    WeddingJob job;
    const Photo p = photo("幕后/a.jpg", Topics {});
    EXPECT_EQ(tags(job, p), (Topics { Topic::backstage }));
    // The folder 幕后 gives backstage under the default type but nothing in an animal job.
    job.shootingType = ShootingType::animal;
    EXPECT_EQ(tags(job, p), Topics {});
}
