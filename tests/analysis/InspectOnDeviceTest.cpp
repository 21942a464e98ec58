#include "analysis/Inspect.h"
#include "platform/vision/OnDeviceVision.h"

#include <gtest/gtest.h>

#include <QImage>

#include <future>
#include <vector>

// The inspection with the real on-device requests, on real photographs (tests/fixtures).
namespace {

const OnDeviceVision &vision()
{
    static const OnDeviceVision instance;
    return instance;
}

Photo inspectedFixture(const char *fixture, ShootingType type)
{
    const QImage image(QStringLiteral(SV_FIXTURES_DIR "/") + QLatin1String(fixture));
    EXPECT_FALSE(image.isNull()) << fixture;
    Photo photo;
    photo.path = QStringLiteral("IMG_0001.jpg");
    Intake::inspect(image, type, ImageProperties {}, photo, vision());
    return photo;
}

} // namespace

TEST(InspectOnDevice, PortraitGivesOneFaceAndSolo)
{
    for (ShootingType type : { ShootingType::portrait, ShootingType::wedding }) {
        const Photo photo = inspectedFixture("faces/astronaut.jpg", type);
        EXPECT_FALSE(photo.visionFailed);
        ASSERT_EQ(photo.faces.size(), 1);
        const Face &face = photo.faces.front();
        // The face sits in the upper middle of the frame.
        EXPECT_GT(face.y, 0.4);
        EXPECT_GT(face.x, 0.3);
        EXPECT_LT(face.x + face.w, 0.8);
        ASSERT_TRUE(photo.topics.has_value());
        EXPECT_TRUE(photo.topics->contains(Topic::solo));
        EXPECT_EQ(photo.animals, std::nullopt);
    }
}

TEST(InspectOnDevice, BodyFramingFromPixels)
{
    // The half-length portrait: hips found at the bottom edge, no knee or ankle (see
    // BodyPose.ThePortraitIsOnePersonWithHipsAtTheBottomAndNoLegs for the measured confidences).
    // A full-length standing figure stays on the fake provider: no Debian package ships one under a
    // permissive licence.
    const struct {
        const char *fixture;
        std::optional<Topic> framing;
    } cases[] = {
        { "faces/astronaut.jpg", Topic::halfPortrait }, { "vision/rocket.jpg", std::nullopt },
        { "vision/coffee.jpg", std::nullopt }, { "vision/chelsea.jpg", std::nullopt },
        { "faces/no-faces.jpg", std::nullopt }, // the rocket again
        // Two players, one face found: no framing (the people detector used before saw one whole body,
        // and the pose network made a full-length portrait of him).
        { "vision/basketball.jpg", std::nullopt },
        { "vision/cameraman.jpg", std::nullopt }, // one person in profile, legs cut off by the frame
    };
    for (const auto &c : cases) {
        const QImage image(QStringLiteral(SV_FIXTURES_DIR "/") + QLatin1String(c.fixture));
        ASSERT_FALSE(image.isNull()) << c.fixture;
        for (const QImage &preview :
            { image, image.scaled(1280, 1280, Qt::KeepAspectRatio, Qt::SmoothTransformation) }) {
            EXPECT_EQ(Intake::portraitFraming(preview, vision()), c.framing)
                << c.fixture << " at " << preview.width() << " px";
        }
    }
    const Photo portrait = inspectedFixture("faces/astronaut.jpg", ShootingType::portrait);
    ASSERT_TRUE(portrait.topics.has_value());
    EXPECT_TRUE(portrait.topics->contains(Topic::halfPortrait));
    EXPECT_FALSE(portrait.topics->contains(Topic::fullPortrait));
    EXPECT_FALSE(portrait.visionFailed);
}

TEST(InspectOnDevice, AFaceLessDecorFrameHoldsPeopleOnlyWhereAPersonIs)
{
    // The decor topic comes from the folder name; no face is found in these frames, so the people are
    // looked for. The people detector used before missed the cameraman (in profile) and found a false
    // body at 0.65 in the rocket frame enlarged to 1280 px.
    const struct {
        const char *fixture;
        int longSide; // 0: as committed
        bool people;
    } cases[] = {
        { "vision/cameraman.jpg", 0, true },
        { "faces/no-faces.jpg", 1280, false },
        { "vision/rocket.jpg", 0, false },
        { "vision/building.jpg", 0, false },
    };
    for (const auto &c : cases) {
        QImage image(QStringLiteral(SV_FIXTURES_DIR "/") + QLatin1String(c.fixture));
        ASSERT_FALSE(image.isNull()) << c.fixture;
        if (c.longSide > 0)
            image = image.scaled(c.longSide, c.longSide, Qt::KeepAspectRatio);
        Photo photo;
        photo.path = QStringLiteral("婚礼布置/IMG_0004.jpg");
        Intake::inspect(image, ShootingType::event, ImageProperties {}, photo, vision());
        ASSERT_TRUE(photo.faces.isEmpty()) << c.fixture;
        ASSERT_TRUE(photo.topics && photo.topics->contains(Topic::decor)) << c.fixture;
        EXPECT_EQ(photo.decorHasPeople, std::optional<bool>(c.people)) << c.fixture;
    }
}

TEST(InspectOnDevice, CatPhotoInAnAnimalJobGivesACat)
{
    const Photo photo = inspectedFixture("vision/chelsea.jpg", ShootingType::animal);
    EXPECT_FALSE(photo.visionFailed);
    EXPECT_TRUE(photo.faces.isEmpty());
    ASSERT_TRUE(photo.animals.has_value());
    ASSERT_FALSE(photo.animals->isEmpty());
    EXPECT_EQ(photo.animals->front().kind, "cat");
    EXPECT_EQ(photo.topics, (QList<Topic> { Topic::cat, Topic::pet }));
}

TEST(InspectOnDevice, SceneryWithoutPeopleHasNoFace)
{
    for (const char *fixture : { "vision/rocket.jpg", "vision/coffee.jpg" }) {
        const Photo photo = inspectedFixture(fixture, ShootingType::landscape);
        EXPECT_FALSE(photo.visionFailed) << fixture;
        EXPECT_TRUE(photo.faces.isEmpty()) << fixture;
        EXPECT_EQ(photo.topics, QList<Topic> {}) << fixture;
    }
}

TEST(InspectOnDevice, ConcurrentInspectionsAgreeWithASingleOne)
{
    const QImage cat(QStringLiteral(SV_FIXTURES_DIR "/vision/chelsea.jpg"));
    const QImage portrait(QStringLiteral(SV_FIXTURES_DIR "/faces/astronaut.jpg"));
    const auto inspect = [](const QImage &image, ShootingType type) {
        Photo photo;
        photo.path = QStringLiteral("IMG_0002.jpg");
        Intake::inspect(image, type, ImageProperties {}, photo, vision());
        return photo;
    };
    const Photo expectedCat = inspect(cat, ShootingType::animal);
    const Photo expectedPortrait = inspect(portrait, ShootingType::event);
    std::vector<std::future<Photo>> runs;
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::async(std::launch::async, inspect, cat, ShootingType::animal));
        runs.push_back(std::async(std::launch::async, inspect, portrait, ShootingType::event));
    }
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].get(), i % 2 == 0 ? expectedCat : expectedPortrait) << i;
}

TEST(InspectOnDevice, DogPhotoInAnAnimalJobGivesADog)
{
    const Photo photo = inspectedFixture("vision/dog-grey.jpg", ShootingType::animal);
    EXPECT_FALSE(photo.visionFailed);
    ASSERT_TRUE(photo.animals.has_value());
    ASSERT_EQ(photo.animals->size(), 1);
    const AnimalSubject &dog = photo.animals->front();
    EXPECT_EQ(dog.kind, "dog");
    EXPECT_GE(dog.confidence, 0.45);
    EXPECT_TRUE(dog.detail.has_value());
    ASSERT_TRUE(photo.topics.has_value());
    EXPECT_TRUE(photo.topics->contains(Topic::dog));
    EXPECT_TRUE(photo.topics->contains(Topic::pet));
}

TEST(InspectOnDevice, ABuildingOrAPlainBackdropGivesNoRecognisedSubjectAndNoPerson)
{
    QImage backdrop(1280, 853, QImage::Format_RGB32);
    backdrop.fill(QColor(238, 238, 236));
    const QImage building(QStringLiteral(SV_FIXTURES_DIR "/vision/building.jpg"));
    ASSERT_FALSE(building.isNull());
    for (const QImage &image : { building, backdrop }) {
        for (ShootingType type : { ShootingType::animal, ShootingType::wedding }) {
            Photo photo;
            photo.path = QStringLiteral("IMG_0003.jpg");
            Intake::inspect(image, type, ImageProperties {}, photo, vision());
            EXPECT_FALSE(photo.visionFailed);
            // Salient stand-ins of the default kind may be there in an animal job; no recognised kind.
            for (const AnimalSubject &a : photo.animals.value_or(QList<AnimalSubject> {}))
                EXPECT_EQ(a.kind, "animal") << image.width();
            const auto labels = vision().classify(image);
            ASSERT_TRUE(labels.has_value());
            for (const ClassificationObservation &label : *labels)
                EXPECT_NE(label.identifier, "person") << label.confidence;
        }
    }
}
