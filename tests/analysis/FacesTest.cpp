/*
 * Checks how detector observations become faces: which measures are filled in, when they stay
 * absent, and in what order the faces come out. Most tests feed handmade observations through a
 * fake detector, so each threshold can be approached from both sides; the last ones run the real
 * detector on fixture photographs. Absent values matter throughout, because "not measured" and
 * "measured as no" are different results.
 */
#include "analysis/Faces.h"

#include "model/EyeState.h"
#include "model/Photo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hands out fixed observations, or fails.
class FakeDetector : public FaceLandmarkDetector {
public:
    // Left empty, it stands for a failed request; an empty list stands for a request that found
    // nobody.
    std::optional<QList<FaceLandmarkObservation>> result;
    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &) const override { return result; }
};

// A diamond eye contour of the given opening ratio (box units, square box in a square image).
QList<QPointF> eye(double left, double opening)
{
    // The diamond is `opening * width` thick, so thickness over width gives the ratio back: 0.10
    // puts the corners 0.01 above and below 0.6, and 0.02 / 0.2 = 0.10.
    const double width = 0.2;
    return { { left, 0.6 }, { left + width / 2, 0.6 + opening * width / 2 }, { left + width, 0.6 },
        { left + width / 2, 0.6 - opening * width / 2 } };
}

// A face `pixels` wide in a 1000 × 1000 image, with both eyes and lips.
FaceLandmarkObservation observation(double pixels, double leftOpening, double rightOpening)
{
    FaceLandmarkObservation o;
    o.x = 0.3;
    o.y = 0.3;
    o.w = pixels / 1000;
    o.h = pixels / 1000;
    o.confidence = 0.9f;
    o.yaw = 0.1;
    o.pitch = -0.05;
    FaceLandmarkRegions regions;
    regions.leftEye = eye(0.2, leftOpening);
    regions.rightEye = eye(0.6, rightOpening);
    // 0.3 wide and 0.1 thick, an opening of one third.
    regions.innerLips = QList<QPointF> { { 0.35, 0.25 }, { 0.5, 0.3 }, { 0.65, 0.25 }, { 0.5, 0.2 } };
    o.landmarks = regions;
    return o;
}

Face detectOne(const FaceLandmarkObservation &o)
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    // A flat colour holds no bright reflection, so glare is never found in these images.
    image.fill(QColor(180, 150, 130));
    FakeDetector detector;
    detector.result = QList<FaceLandmarkObservation> { o };
    const auto faces = Intake::detectFaces(image, detector);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and an empty face is returned below.
    EXPECT_TRUE(faces && faces->size() == 1);
    return faces && !faces->isEmpty() ? faces->first() : Face {};
}

TEST(DetectFaces, EyeMeasuresFollowSizeConfidenceAndAgreement)
{
    struct Case {
        const char *what;
        double pixels;
        double left, right;
        float confidence;
        bool hint;
        std::optional<double> openness;
    };
    // When both eyes count, the openness is their mean: (0.10 + 0.12) / 2 = 0.11. The rows sit
    // close around the limits: 48 px is measured and 47 is not; a confidence of 0.69 loses the
    // openness but not the hint; eyes 0.05 apart are averaged, while eyes 0.07 apart give no
    // openness.
    const Case cases[] = {
        { "both closed, 48 px", 48, 0.10, 0.12, 0.9f, true, 0.11 },
        { "47 px: no eye measures", 47, 0.10, 0.12, 0.9f, false, std::nullopt },
        { "unsure detection keeps the hint", 60, 0.10, 0.12, 0.69f, true, std::nullopt },
        { "0.10 and 0.17 disagree", 60, 0.10, 0.17, 0.9f, false, std::nullopt },
        { "0.10 and 0.15 agree", 60, 0.10, 0.15, 0.9f, false, 0.125 },
    };
    for (const Case &c : cases) {
        FaceLandmarkObservation o = observation(c.pixels, c.left, c.right);
        o.confidence = c.confidence;
        const Face face = detectOne(o);
        EXPECT_EQ(face.eyeHint, c.hint) << c.what;
        // Must be an ASSERT, since the optional is dereferenced below whenever a value is
        // expected.
        ASSERT_EQ(face.eyeOpenness.has_value(), c.openness.has_value()) << c.what;
        if (c.openness) {
            EXPECT_NEAR(*face.eyeOpenness, *c.openness, 1e-9) << c.what;
        }
        EXPECT_EQ(face.yaw, 0.1) << c.what;
        EXPECT_EQ(face.pitch, -0.05) << c.what;
        // Detection alone leaves this unset, even for faces whose eyes read as closed.
        EXPECT_FALSE(face.refinedEye) << c.what;
    }
}

TEST(DetectFaces, MouthAndGlareOnlyOnLargeFrontalFaces)
{
    // 100 px is large enough for the mouth and glare measures; the 99 px face below gets neither.
    const Face large = detectOne(observation(100, 0.3, 0.3));
    ASSERT_TRUE(large.mouthOpening);
    EXPECT_NEAR(*large.mouthOpening, 0.1 / 0.3, 1e-9);
    // An optional equals false only when it holds false, so this means glare was looked for and
    // not found. `EXPECT_FALSE` on the optional itself, as for the small face, means it was not
    // looked for.
    EXPECT_EQ(large.eyeObstruction, false);

    const Face small = detectOne(observation(99, 0.3, 0.3));
    EXPECT_FALSE(small.mouthOpening);
    EXPECT_FALSE(small.eyeObstruction);

    FaceLandmarkObservation turned = observation(200, 0.3, 0.3);
    // Negative on purpose: the limit has to apply to the size of the turn, not just to one
    // direction.
    turned.yaw = -0.40;
    const Face turnedFace = detectOne(turned);
    EXPECT_FALSE(turnedFace.mouthOpening);
    EXPECT_FALSE(turnedFace.eyeObstruction);
    EXPECT_NE(eyeState(turnedFace), Face::EyeState::unclear)
        << "a yaw of 0.40 alone does not make it unclear";

    FaceLandmarkObservation noYaw = observation(200, 0.3, 0.3);
    // An unknown yaw does not count as turned, so the mouth is still measured.
    noYaw.yaw.reset();
    EXPECT_TRUE(detectOne(noYaw).mouthOpening);

    // Landmarks without eye contours: glare is known to be absent; no landmarks at all: unknown.
    FaceLandmarkObservation noEyes = observation(200, 0.3, 0.3);
    noEyes.landmarks->leftEye.reset();
    noEyes.landmarks->rightEye.reset();
    const Face noEyesFace = detectOne(noEyes);
    EXPECT_EQ(noEyesFace.eyeObstruction, false);
    EXPECT_FALSE(noEyesFace.eyeOpenness);
    FaceLandmarkObservation bare = observation(200, 0.3, 0.3);
    bare.landmarks.reset();
    const Face bareFace = detectOne(bare);
    EXPECT_FALSE(bareFace.eyeObstruction);
    EXPECT_FALSE(bareFace.mouthOpening);
    EXPECT_FALSE(bareFace.eyeHint);
    EXPECT_TRUE(bareFace.appearance) << "the patch needs no landmarks";
}

TEST(DetectFaces, DegenerateBoxesKeepTheirFieldsAbsent)
{
    // NaN needs its own case because every ordered comparison with it is false, so a test for "too
    // small" alone would let it through. The side of 1e-4 is a tenth of a pixel in the 1000 px
    // image.
    for (const double side : { 0.0, 1e-4, double(NAN) }) {
        FaceLandmarkObservation o = observation(100, 0.3, 0.3);
        o.w = o.h = side;
        // `detectOne` still expects exactly one face, so a degenerate box is kept in the list and
        // merely goes unmeasured.
        const Face face = detectOne(o);
        EXPECT_FALSE(face.appearance) << side;
        EXPECT_FALSE(face.detail) << side;
        EXPECT_FALSE(face.eyeOpenness) << side;
        EXPECT_FALSE(face.mouthOpening) << side;
        EXPECT_FALSE(face.eyeHint) << side;
    }
}

TEST(DetectFaces, SortsLeftToRightThenByYWidthAndHeight)
{
    const auto at = [](double x, double y, double w, double h) {
        FaceLandmarkObservation o;
        o.x = x;
        o.y = y;
        o.w = w;
        o.h = h;
        return o;
    };
    FakeDetector detector;
    // The input is the exact reverse of the expected order, so dropping any sort key fails even
    // with a stable sort. Four boxes share x 0.2: y separates 0.1 from 0.3, width then orders the
    // pair at y 0.1, and height the pair at y 0.3.
    detector.result = QList<FaceLandmarkObservation> { at(0.5, 0.1, 0.1, 0.1), at(0.2, 0.3, 0.1, 0.2),
        at(0.2, 0.3, 0.1, 0.1), at(0.2, 0.1, 0.2, 0.1), at(0.2, 0.1, 0.1, 0.1) };
    // The pixels are left uninitialised; only the boxes are compared.
    const auto faces = Intake::detectFaces(QImage(100, 100, QImage::Format_RGB32), detector);
    ASSERT_TRUE(faces);
    QList<QList<double>> boxes;
    for (const Face &f : *faces)
        boxes.append({ f.x, f.y, f.w, f.h });
    // Compared exactly, so the box coordinates must pass through detection unchanged.
    EXPECT_EQ(boxes,
        (QList<QList<double>> { { 0.2, 0.1, 0.1, 0.1 }, { 0.2, 0.1, 0.2, 0.1 }, { 0.2, 0.3, 0.1, 0.1 },
            { 0.2, 0.3, 0.1, 0.2 }, { 0.5, 0.1, 0.1, 0.1 } }));
}

TEST(DetectFaces, AFailedRequestGivesNoListAndNoFacesAnEmptyOne)
{
    FakeDetector detector;
    // The fake's `result` is still unset here, which is the failed request.
    EXPECT_FALSE(Intake::detectFaces(QImage(10, 10, QImage::Format_RGB32), detector));
    detector.result = QList<FaceLandmarkObservation> {};
    const auto none = Intake::detectFaces(QImage(10, 10, QImage::Format_RGB32), detector);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

// The real detector on real portraits.
QImage fixture(const char *name)
{
    const QImage image(QStringLiteral(SV_FIXTURES_DIR "/faces/") + QLatin1String(name));
    EXPECT_FALSE(image.isNull()) << name;
    return image;
}

// Fills in only the size and the faces; all other fields of the photo keep their defaults.
Photo photoOf(const QImage &image, QList<Face> faces)
{
    Photo photo;
    photo.width = image.width();
    photo.height = image.height();
    photo.faces = std::move(faces);
    return photo;
}

TEST(DetectFacesOnPhotographs, OpenEyesReadOpenAndPaintedShutEyesDoNot)
{
    const QImage open = fixture("astronaut.jpg");
    const auto openFaces = Intake::detectFaces(open);
    ASSERT_TRUE(openFaces);
    ASSERT_EQ(openFaces->size(), 1);
    const Face &face = openFaces->first();
    // The expected centre is 229 px across a 512 px wide picture, about 0.447, with 0.03 of slack;
    // the width may be 78 to 102 px. The bounds are loose because a real model's boxes are not
    // exact.
    EXPECT_NEAR(face.x + face.w / 2, 229.0 / 512, 0.03);
    EXPECT_NEAR(face.w * open.width(), 90, 12);
    EXPECT_TRUE(face.appearance && face.detail);
    // Comparing the raw text also pins the string that stands for visibly open eyes.
    EXPECT_EQ(rawValue(eyeState(face, photoOf(open, *openFaces))), QStringLiteral("可见睁眼"));

    const QImage closed = fixture("astronaut-eyes-closed.jpg");
    const auto closedFaces = Intake::detectFaces(closed);
    ASSERT_TRUE(closedFaces);
    ASSERT_EQ(closedFaces->size(), 1);
    const Face &shut = closedFaces->first();
    // Judged together with its photo, the shut face must merely not read open; judged alone on the
    // next line, it must read closed.
    EXPECT_NE(eyeState(shut, photoOf(closed, *closedFaces)), Face::EyeState::open);
    EXPECT_EQ(eyeState(shut), Face::EyeState::closed) << "openness " << shut.eyeOpenness.value_or(-1);
    EXPECT_TRUE(shut.eyeHint);
}

TEST(DetectFacesOnPhotographs, APhotoWithoutPeopleHasNoFaces)
{
    const auto faces = Intake::detectFaces(fixture("no-faces.jpg"));
    // Separates a successful request that found nobody from a failed one, which would give no
    // list.
    ASSERT_TRUE(faces);
    EXPECT_TRUE(faces->isEmpty());
}

} // namespace
