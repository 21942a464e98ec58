#include "platform/vision/HumanRectangles.h"
#include "platform/vision/OnDeviceVision.h"
#include "platform/vision/SalientObjects.h"
#include "platform/vision/VisionBox.h"

#include "VisionFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <future>
#include <limits>

namespace {

double area(const VisionBox &b)
{
    return b.w * b.h;
}

bool inside(const VisionBox &b)
{
    return b.x >= 0 && b.y >= 0 && b.x + b.w <= 1 + 1e-9 && b.y + b.h <= 1 + 1e-9 && b.w > 0 && b.h > 0;
}

} // namespace

TEST(VisionBox, PixelRectanglesBecomeNormalisedWithLowerLeftOrigin)
{
    // 200 × 100 image; a 20 × 10 rectangle at the top-left corner lies at the top of the frame.
    EXPECT_EQ(visionBoxFromPixels(0, 0, 20, 10, 200, 100), (VisionBox { 0, 0.9, 0.1, 0.1 }));
    EXPECT_EQ(visionBoxFromPixels(100, 90, 100, 10, 200, 100), (VisionBox { 0.5, 0, 0.5, 0.1 }));
    EXPECT_EQ(visionBoxFromPixels(1, 1, 1, 1, 0, 100), VisionBox {});
}

TEST(HumanRectangles, MarginMapsOntoTheCalibratedConfidence)
{
    EXPECT_NEAR(HumanRectangles::confidenceFromWeight(0.75), 0.6, 0.005);
    EXPECT_LT(HumanRectangles::confidenceFromWeight(0.70), 0.6f); // strongest false window seen
    EXPECT_GT(HumanRectangles::confidenceFromWeight(0.79), 0.6f); // weakest whole person seen
    EXPECT_GT(HumanRectangles::confidenceFromWeight(4.0), 0.99f);
    EXPECT_EQ(HumanRectangles::confidenceFromWeight(std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST(HumanRectangles, NoConfidentPersonInPeopleFreePhotographs)
{
    for (const char *name : { "vision/rocket.jpg", "vision/chelsea.jpg", "vision/coffee.jpg" }) {
        const QImage image = fixtureImage(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        const auto people = HumanRectangles::detect(image.scaled(1280, 1280, Qt::KeepAspectRatio));
        ASSERT_TRUE(people.has_value()) << name;
        for (const HumanObservation &p : *people) {
            EXPECT_LT(p.confidence, 0.6f) << name;
            EXPECT_TRUE(inside(p.boundingBox)) << name;
        }
    }
    EXPECT_FALSE(HumanRectangles::detect(QImage()).has_value());
}

TEST(SalientObjects, BoxTheOneObjectOnAPlainBackgroundInUpwardCoordinates)
{
    // A red disc in the upper-left quadrant of a grey frame.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(120, 120, 120));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 30, 30));
        painter.drawEllipse(QRectF(100, 60, 120, 120));
    }
    for (const auto &result : { SalientObjects::objectness(image), SalientObjects::attention(image) }) {
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), 1u);
        ASSERT_FALSE(result->front().salientObjects.empty());
        const VisionBox b = result->front().salientObjects.front();
        const double cx = b.x + b.w / 2;
        const double cy = b.y + b.h / 2;
        EXPECT_NEAR(cx, 160.0 / 640, 0.08);
        EXPECT_NEAR(cy, 1 - 120.0 / 480, 0.08);
        EXPECT_LT(area(b), 0.25);
    }
}

TEST(SalientObjects, RealPhotographGivesBoxesInsideTheFrame)
{
    const auto result = SalientObjects::objectness(fixtureImage("vision/coffee.jpg"));
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 1u);
    EXPECT_FALSE(result->front().salientObjects.empty());
    for (const VisionBox &b : result->front().salientObjects)
        EXPECT_TRUE(inside(b));
    EXPECT_FALSE(SalientObjects::attention(QImage()).has_value());
}

TEST(OnDeviceVision, TinyAndOddPicturesNeverBreakARequest)
{
    const OnDeviceVision vision;
    for (const QSize size : { QSize(1, 1), QSize(7, 300), QSize(300, 7), QSize(40, 40) }) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 40, 128));
        // Each request either fails cleanly or succeeds with boxes inside the frame.
        if (const auto people = vision.humanRectangles(image)) {
            EXPECT_TRUE(people->empty());
        }
        if (const auto animals = vision.animals(image)) {
            EXPECT_TRUE(animals->empty());
        }
        if (const auto labels = vision.classify(image)) {
            EXPECT_TRUE(labels->empty());
        }
        if (const auto poses = vision.bodyPose(image)) {
            EXPECT_TRUE(poses->empty());
        }
        for (const auto &result : { vision.objectnessSaliency(image), vision.attentionSaliency(image) }) {
            if (result && !result->empty()) {
                for (const VisionBox &b : result->front().salientObjects)
                    EXPECT_TRUE(inside(b)) << size.width() << "x" << size.height();
            }
        }
    }
}
