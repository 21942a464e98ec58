#include "platform/vision/FaceLandmarkShape.h"
#include "platform/vision/FaceLandmarkPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A frontal face in the model's 68-point order, in face units (eye centres at x = ±0.45, y = -0.3;
// y grows downwards), placed at `centre` with `unit` pixels per face unit.
QList<QPointF> syntheticFace(QPointF centre = { 200, 200 }, double unit = 50)
{
    QList<QPointF> p;
    for (int i = 0; i <= 16; ++i) { // jaw, ear to ear through the chin
        const double t = std::numbers::pi * i / 16;
        p << QPointF(-std::cos(t), -0.2 + 1.3 * std::sin(t));
    }
    for (int i = 0; i < 5; ++i)
        p << QPointF(-0.8 + 0.15 * i, -0.6);
    for (int i = 0; i < 5; ++i)
        p << QPointF(0.2 + 0.15 * i, -0.6);
    for (int i = 0; i < 4; ++i)
        p << QPointF(0, -0.4 + 0.65 * i / 3);
    for (int i = 0; i < 5; ++i)
        p << QPointF(-0.2 + 0.1 * i, 0.35);
    const QList<QPointF> eye
        = { { -0.15, 0 }, { -0.05, -0.06 }, { 0.05, -0.06 }, { 0.15, 0 }, { 0.05, 0.06 }, { -0.05, 0.06 } };
    for (const QPointF &e : eye)
        p << QPointF(-0.45, -0.3) + e;
    for (const QPointF &e : eye)
        p << QPointF(0.45, -0.3) + e;
    for (int i = 0; i < 12; ++i) { // outer lips from the image-left corner, over the top
        const double t = std::numbers::pi * (1 + i / 6.0);
        p << QPointF(0.35 * std::cos(t), 0.65 + 0.12 * std::sin(t));
    }
    for (int i = 0; i < 8; ++i) {
        const double t = std::numbers::pi * (1 + i / 4.0);
        p << QPointF(0.25 * std::cos(t), 0.65 + 0.05 * std::sin(t));
    }
    for (QPointF &q : p)
        q = centre + q * unit;
    return p;
}

const QRectF syntheticBox(200 - 52.5, 200 - 35, 105, 92.5);

TEST(FaceLandmarkShape, AcceptsAFaceAndRejectsWhatIsNotOne)
{
    const QList<QPointF> face = syntheticFace();
    EXPECT_TRUE(FaceLandmarkShape::fitsFace(face, syntheticBox));

    QList<QPointF> upsideDown = face;
    for (QPointF &q : upsideDown)
        q.setY(400 - q.y());
    EXPECT_FALSE(FaceLandmarkShape::fitsFace(upsideDown, syntheticBox));

    EXPECT_FALSE(FaceLandmarkShape::fitsFace(QList<QPointF>(68, QPointF(200, 200)), syntheticBox));
    EXPECT_FALSE(FaceLandmarkShape::fitsFace(face.mid(0, 67), syntheticBox));
    // The same points in a box four times their size: they do not fill it.
    EXPECT_FALSE(FaceLandmarkShape::fitsFace(face, QRectF(0, 0, 420, 370)));
}

TEST(FaceLandmarkShape, ContoursAreNormalisedToTheBoxFromItsLowerLeftCorner)
{
    QList<QPointF> points = syntheticFace();
    const QRectF box(100, 50, 200, 100);
    points[36] = box.bottomLeft(); // image-left eye, first point
    points[42] = box.topRight(); // image-right eye, first point
    points[60] = box.center();
    const FaceLandmarkRegions regions = FaceLandmarkShape::regions(points, box);
    ASSERT_TRUE(regions.leftEye && regions.rightEye && regions.innerLips);
    EXPECT_EQ(regions.leftEye->size(), 6);
    EXPECT_EQ(regions.rightEye->size(), 6);
    EXPECT_EQ(regions.innerLips->size(), 8);
    EXPECT_EQ(regions.leftEye->first(), QPointF(0, 0));
    EXPECT_EQ(regions.rightEye->first(), QPointF(1, 1));
    EXPECT_EQ(regions.innerLips->first(), QPointF(0.5, 0.5));
    EXPECT_EQ(FaceLandmarkShape::regions(points.mid(1), box), FaceLandmarkRegions {});
}

// Projects the six fitted points of a generic face turned by `yaw` and tilted by `pitch`.
QList<QPointF> turnedFace(double yaw, double pitch)
{
    const double model[6][3] = { { 0, 0, 0 }, { 0, 330, 100 }, { -225, -170, 200 }, { 225, -170, 200 },
        { -150, 150, 185 }, { 150, 150, 185 } };
    const int indices[6] = { 30, 8, 36, 45, 48, 54 };
    QList<QPointF> points(68, QPointF(0, 0));
    const double focal = 1280, distance = 6000;
    for (int i = 0; i < 6; ++i) {
        const double x = model[i][0], y = model[i][1], z = model[i][2];
        // pitch about x, then yaw about y.
        const double y1 = y * std::cos(pitch) - z * std::sin(pitch),
                     z1 = y * std::sin(pitch) + z * std::cos(pitch);
        const double x2 = x * std::cos(yaw) + z1 * std::sin(yaw),
                     z2 = -x * std::sin(yaw) + z1 * std::cos(yaw);
        points[indices[i]] = QPointF(900 + focal * x2 / (distance + z2), 300 + focal * y1 / (distance + z2));
    }
    return points;
}

TEST(FaceLandmarkPose, RecoversTurnAndTiltWhereverTheFaceSits)
{
    struct Case {
        double yaw, pitch;
    };
    for (const Case c :
        { Case { 0, 0 }, Case { 0.3, 0 }, Case { -0.5, 0 }, Case { 0, 0.3 }, Case { 0.25, -0.2 } }) {
        const auto angles = FaceLandmarkPose::estimate(turnedFace(c.yaw, c.pitch), 1280);
        ASSERT_TRUE(angles) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(angles->yaw, c.yaw, 0.05) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(angles->pitch, c.pitch, 0.05) << c.yaw << " " << c.pitch;
    }
    EXPECT_FALSE(FaceLandmarkPose::estimate(QList<QPointF>(10), 1280));
    EXPECT_FALSE(FaceLandmarkPose::estimate(turnedFace(0, 0), 0));
}

} // namespace
