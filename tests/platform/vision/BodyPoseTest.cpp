#include "platform/vision/BodyPose.h"
#include "platform/vision/OnDeviceVision.h"

#include "VisionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

const OnDeviceVision &vision()
{
    static const OnDeviceVision instance;
    return instance;
}

// The converter's check pattern (tools/models/convert_movenet.py), RGB values 0..255.
QImage checkPattern()
{
    QImage image(MoveNet::inputSize, MoveNet::inputSize, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto channel = [&](int c) { return (x * 7 + y * 13 + c * 50 + (x * y) % 23) % 256; };
            image.setPixel(x, y, qRgb(channel(0), channel(1), channel(2)));
        }
    }
    return image;
}

} // namespace

TEST(BodyPose, CommittedModelMatchesItsReadme)
{
    const QString model = QStringLiteral("movenet-lightning.onnx");
    ASSERT_EQ(readmeSha256(model).size(), 64);
    EXPECT_EQ(modelSha256(model), readmeSha256(model));
    EXPECT_EQ(BodyPose::checkModel(), std::nullopt);
}

TEST(BodyPose, NetworkAndDecodingReproduceTheOriginalGraphOnTheCheckPattern)
{
    // The converter's numpy evaluation of the original graph's network, decoded as the graph's tail
    // does, on its check pattern (it prints these rows); the graph's own output agrees within 2.4e-4.
    const double expected[MoveNet::keypointCount][3] = {
        { 0.29048, 0.55840, 0.01594 },
        { 0.18955, 0.58178, 0.03889 },
        { 0.20989, 0.51257, 0.01952 },
        { 0.19294, 0.58440, 0.03316 },
        { 0.12903, 0.47181, 0.03704 },
        { 0.30498, 0.65230, 0.03411 },
        { 0.30360, 0.47793, 0.03385 },
        { 0.44827, 0.65885, 0.03701 },
        { 0.43374, 0.46115, 0.03784 },
        { 0.53068, 0.63617, 0.02570 },
        { 0.51485, 0.47903, 0.03115 },
        { 0.61395, 0.60038, 0.05560 },
        { 0.61131, 0.46379, 0.05192 },
        { 0.72773, 0.50022, 0.02782 },
        { 0.70730, 0.43122, 0.02729 },
        { 0.91860, 0.48966, 0.01349 },
        { 0.89218, 0.47494, 0.01096 },
    };
    const auto skeleton = BodyPose::skeleton(checkPattern());
    ASSERT_TRUE(skeleton);
    for (int k = 0; k < MoveNet::keypointCount; ++k) {
        EXPECT_NEAR((*skeleton)[k].y, expected[k][0], 1e-4) << k;
        EXPECT_NEAR((*skeleton)[k].x, expected[k][1], 1e-4) << k;
        EXPECT_NEAR((*skeleton)[k].score, expected[k][2], 1e-4) << k;
    }
    EXPECT_FALSE(BodyPose::skeleton(checkPattern().scaled(100, 100)));
}

TEST(BodyPose, ThePortraitIsOnePersonWithHipsAtTheBottomAndNoLegs)
{
    // Measured with this model: hips 0.43 and 0.45 on the 512-pixel portrait (0.38 and 0.46 at 1280),
    // knees 0.05 to 0.13 and ankles at most 0.10 (their points fall on the frame's bottom edge).
    const QImage portrait = fixtureImage("faces/astronaut.jpg");
    for (const QImage &image :
        { portrait, portrait.scaled(1280, 1280, Qt::KeepAspectRatio, Qt::SmoothTransformation) }) {
        const auto poses = vision().bodyPose(image);
        ASSERT_TRUE(poses);
        ASSERT_EQ(poses->size(), 1u);
        const auto &joints = poses->front().joints;
        ASSERT_EQ(joints.size(), 6u);
        for (BodyJoint hip : { BodyJoint::leftHip, BodyJoint::rightHip }) {
            EXPECT_GT(joints.at(hip).confidence, 0.35f);
            EXPECT_LT(joints.at(hip).y, 0.1);
        }
        for (BodyJoint leg :
            { BodyJoint::leftKnee, BodyJoint::rightKnee, BodyJoint::leftAnkle, BodyJoint::rightAnkle })
            EXPECT_LT(joints.at(leg).confidence, 0.2f);
        for (const auto &[joint, point] : joints) {
            EXPECT_GE(point.x, 0);
            EXPECT_LE(point.x, 1);
            EXPECT_GE(point.y, 0);
            EXPECT_LE(point.y, 1);
        }
    }
}

TEST(BodyPose, CountsThePeopleAndRunsTheNetworkOnlyForOne)
{
    // The people each photograph holds, counted by eye. The people detector the count used before found a
    // false body in the enlarged rocket frame (so the network ran on the sky), a seventh person in the
    // group of six, and only one of the two basketball players (so the network ran on him).
    const struct {
        const char *fixture;
        size_t people;
    } cases[] = {
        { "vision/rocket.jpg", 0 },
        { "vision/coffee.jpg", 0 },
        { "vision/chelsea.jpg", 0 },
        { "faces/no-faces.jpg", 0 },
        { "vision/cameraman.jpg", 1 },
        { "vision/basketball.jpg", 2 },
        { "faces/group-six-off-centre.jpg", 6 },
        { "faces/group-small-faces-1.jpg", 23 },
    };
    for (const auto &c : cases) {
        const QImage image = fixtureImage(QString::fromLatin1(c.fixture));
        ASSERT_FALSE(image.isNull()) << c.fixture;
        for (const QImage &preview : { image, image.scaled(1280, 1280, Qt::KeepAspectRatio) }) {
            const auto poses = vision().bodyPose(preview);
            ASSERT_TRUE(poses) << c.fixture;
            EXPECT_EQ(poses->size(), c.people) << c.fixture << " at " << preview.width() << " px";
            // One observation per person, none with joints, without running the network.
            if (poses->size() > 1) {
                EXPECT_TRUE(std::all_of(poses->begin(), poses->end(), [](const auto &p) {
                    return p.joints.empty();
                })) << c.fixture;
            }
        }
    }
}

TEST(BodyPose, AMissingOrUnreadableModelFailsTheRequestAndIsNamedAtStart)
{
    const UnusableModelFiles unusable;
    const QImage portrait = fixtureImage("faces/astronaut.jpg");
    for (const QString &path : unusable.paths()) {
        const OnDeviceVision withoutModel(FaceLandmarks::makeDetector(), path);
        EXPECT_FALSE(withoutModel.bodyPose(portrait)) << path.toStdString();
        EXPECT_FALSE(BodyPose::skeleton(checkPattern(), path)) << path.toStdString();
        const auto problem = BodyPose::checkModel(path);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
    }
}

TEST(BodyPose, GivesTheSameAnswerOnManyThreadsAtOnce)
{
    const QImage portrait = fixtureImage("faces/astronaut.jpg");
    const auto expected = vision().bodyPose(portrait);
    std::vector<std::future<VisionResult<BodyPoseObservation>>> runs;
    for (int i = 0; i < 6; ++i)
        runs.push_back(std::async(std::launch::async, [&] { return vision().bodyPose(portrait); }));
    for (auto &run : runs)
        EXPECT_EQ(run.get(), expected);
}
