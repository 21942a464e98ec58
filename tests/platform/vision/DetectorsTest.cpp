/*
 * Runs the on-device vision requests on photographs and drawn images and checks counts, positions
 * and box limits. Results come back as optionals, so the tests first ask whether a request
 * succeeded and then look at what it found. Boxes are fractions of the frame with y measured
 * upwards from the bottom edge, and the two helpers above the tests judge them in that form.
 * Photographs are tried at their own size and scaled to fit 1280 px, with the same count expected
 * from both.
 */
#include "platform/vision/ObjectLabels.h"
#include "platform/vision/OnDeviceVision.h"
#include "platform/vision/SalientObjects.h"
#include "platform/vision/VisionBox.h"

#include "VisionFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>

namespace {

double area(const VisionBox &b)
{
    return b.w * b.h;
}

// The 1e-9 of slack absorbs rounding in sums such as x + w for a box that touches the right or top
// edge. Empty boxes are refused as well.
bool inside(const VisionBox &b)
{
    return b.x >= 0 && b.y >= 0 && b.x + b.w <= 1 + 1e-9 && b.y + b.h <= 1 + 1e-9 && b.w > 0 && b.h > 0;
}

} // namespace

TEST(VisionBox, PixelRectanglesBecomeNormalisedWithLowerLeftOrigin)
{
    // 200 × 100 image; a 20 × 10 rectangle at the top-left corner lies at the top of the frame.
    EXPECT_EQ(visionBoxFromPixels(0, 0, 20, 10, 200, 100), (VisionBox { 0, 0.9, 0.1, 0.1 }));
    // The rectangle ends at row 90 + 10 = 100, the last of the image, so its lower edge becomes y
    // = 1 - 100/100 = 0.
    EXPECT_EQ(visionBoxFromPixels(100, 90, 100, 10, 200, 100), (VisionBox { 0.5, 0, 0.5, 0.1 }));
    // An image without width has no fractions to give; the answer is the default box, not a
    // division by zero.
    EXPECT_EQ(visionBoxFromPixels(1, 1, 1, 1, 0, 100), VisionBox {});
}

TEST(HumanRectangles, PersonsAtTheCutOnRealPhotographs)
{
    // The people each photograph holds, counted by eye, against the persons the request is sure of.
    // The people detector this replaced found a false body at 0.65 in the rocket frame enlarged to 1280 px,
    // only one of the two basketball players, and neither the astronaut nor the cameraman.
    const struct {
        const char *fixture;
        size_t people;
    } cases[] = {
        { "faces/no-faces.jpg", 0 },
        { "vision/rocket.jpg", 0 },
        { "vision/coffee.jpg", 0 },
        { "vision/chelsea.jpg", 0 },
        { "vision/building.jpg", 0 },
        { "vision/dog-grey.jpg", 0 },
        { "vision/dog-ginger.jpg", 0 },
        { "faces/astronaut.jpg", 1 },
        { "vision/cameraman.jpg", 1 },
        { "vision/basketball.jpg", 2 },
    };
    const OnDeviceVision vision;
    for (const auto &c : cases) {
        const QImage image = fixtureImage(QString::fromLatin1(c.fixture));
        ASSERT_FALSE(image.isNull()) << c.fixture;
        for (const QImage &preview : { image, image.scaled(1280, 1280, Qt::KeepAspectRatio) }) {
            const auto people = vision.humanRectangles(preview);
            ASSERT_TRUE(people.has_value()) << c.fixture;
            // The list may also hold weaker candidates, so the count takes those at or above the
            // cut, while the frame check below covers them all.
            const auto sure = std::count_if(people->begin(), people->end(),
                [](const HumanObservation &p) { return p.confidence >= ObjectLabels::personConfidence; });
            EXPECT_EQ(size_t(sure), c.people) << c.fixture << " at " << preview.width() << " px";
            for (const HumanObservation &p : *people)
                EXPECT_TRUE(inside(p.boundingBox)) << c.fixture;
        }
    }
    EXPECT_FALSE(vision.humanRectangles(QImage()).has_value());
}

TEST(SalientObjects, BoxTheOneObjectOnAPlainBackgroundInUpwardCoordinates)
{
    // A red disc in the upper-left quadrant of a grey frame.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(120, 120, 120));
    {
        // The inner block destroys the painter, which ends the drawing before the searches read
        // the image.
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
        // The disc spans x 100 to 220 and y 60 to 180, so its centre is (160, 120). Upwards that
        // is (0.25, 0.75); a y left pointing down would give 0.25 and fail.
        EXPECT_NEAR(cx, 160.0 / 640, 0.08);
        EXPECT_NEAR(cy, 1 - 120.0 / 480, 0.08);
        // The disc's own box covers 120 × 120 of 640 × 480 pixels, about 0.05 of the frame, so the
        // limit allows a loose box but not one around the background.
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
    // One pixel, two narrow strips and a small square, each a single half-transparent colour, so
    // there is nothing to recognise. A request that returns no value passes too.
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
