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
