#include "analysis/FaceMeasures.h"
#include "analysis/FaceCrop.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Isolated bright pixels on black: each gives 1020 at itself and 255 at its four neighbours.
QImage spikes(int side, int count)
{
    QImage grey(side, side, QImage::Format_Grayscale8);
    grey.fill(0);
    int placed = 0;
    for (int y = 6; y < side - 6 && placed < count; y += 3) {
        for (int x = 6; x < side - 6 && placed < count; x += 3, ++placed)
            grey.scanLine(y)[x] = 255;
    }
    EXPECT_EQ(placed, count);
    return grey;
}

TEST(FaceCrop, PercentileCountsStrictlyMoreThanTheGivenNumber)
{
    // Face patch: 3136 values, more than 2947 at most v. 37 spikes leave 2951 zeros, 38 leave 2946.
    EXPECT_EQ(FaceCrop::laplacianPercentile(spikes(64, 37), 4, 2947), 0);
    EXPECT_EQ(FaceCrop::laplacianPercentile(spikes(64, 38), 4, 2947), 255);
    // Animal box: 7744 values, more than 7124. 123 spikes leave 7129 zeros, 124 leave 7124.
    EXPECT_EQ(FaceCrop::laplacianPercentile(spikes(96, 123), 4, 7124), 0);
    EXPECT_EQ(FaceCrop::laplacianPercentile(spikes(96, 124), 4, 7124), 255);
}

TEST(LandmarkOpening, MeasuresThicknessAcrossTheCornerToCornerAxis)
{
    const QList<QPointF> eye = { { 0, 0 }, { 0.5, 0.2 }, { 1, 0 }, { 0.5, -0.1 } };
    EXPECT_NEAR(*Intake::landmarkOpening(eye, 1), 0.3, 1e-12);
    // Half as wide in pixels as tall: the axis is half as long, the thickness the same.
    EXPECT_NEAR(*Intake::landmarkOpening(eye, 0.5), 0.6, 1e-12);
    // A tilted axis: the same eye turned by 90 degrees reads the same when the aspect is 1.
    const QList<QPointF> turned = { { 0, 0 }, { -0.2, 0.5 }, { 0.1, 0.5 }, { 0.0001, 1 } };
    EXPECT_GT(*Intake::landmarkOpening(turned, 1), 0);

    EXPECT_FALSE(Intake::landmarkOpening(eye.mid(0, 3), 1)) << "three points";
    const QList<QPointF> shortAxis = { { 0, 0 }, { 0.03, 0.01 }, { 0.06, 0 }, { 0.03, -0.01 } };
    EXPECT_FALSE(Intake::landmarkOpening(shortAxis, 1)) << "axis of exactly 0.06";
    EXPECT_TRUE(Intake::landmarkOpening(shortAxis, 1.1)) << "the aspect lengthens the axis";
}

// A 400 × 400 skin-grey image with a face box covering its middle half and one eye whose middle
// region (the 112 pixels the glare test counts) is painted by `paint`.
struct GlareScene {
    QImage image { 400, 400, QImage::Format_RGB32 };
    FaceLandmarkObservation face;

    explicit GlareScene(const std::function<void(QPainter &, QRect)> &paint)
    {
        image.fill(QColor(200, 200, 200));
        face.x = face.y = 0.25;
        face.w = face.h = 0.5;
        face.landmarks = FaceLandmarkRegions {};
        face.landmarks->leftEye = QList<QPointF> { { 0.2, 0.65 }, { 0.3, 0.7 }, { 0.4, 0.65 }, { 0.3, 0.6 } };
        // The eye's crop is (136, 151) 48 × 38 px; the counted rows 2-9 and columns 5-18 of its 24 × 12
        // rendering cover about x 146-174, y 157-183.
        QPainter painter(&image);
        paint(painter, QRect(146, 157, 28, 26));
    }
};

TEST(EyeGlare, NeedsBothABrightReflectionAndDarkEye)
{
    const GlareScene glare([](QPainter &p, QRect r) {
        p.fillRect(r, QColor(40, 40, 40));
        p.fillRect(r.adjusted(0, 0, -r.width() / 2, 0), Qt::white);
    });
    EXPECT_TRUE(FaceMeasures::eyeGlare(glare.image, glare.face));

    const GlareScene darkOnly([](QPainter &p, QRect r) { p.fillRect(r, QColor(40, 40, 40)); });
    EXPECT_FALSE(FaceMeasures::eyeGlare(darkOnly.image, darkOnly.face));
    const GlareScene brightOnly([](QPainter &p, QRect r) { p.fillRect(r, Qt::white); });
    EXPECT_FALSE(FaceMeasures::eyeGlare(brightOnly.image, brightOnly.face));

    // The right eye is examined when the left one shows nothing.
    GlareScene rightEye = glare;
    rightEye.face.landmarks->rightEye = rightEye.face.landmarks->leftEye;
    rightEye.face.landmarks->leftEye
        = QList<QPointF> { { 0.6, 0.65 }, { 0.7, 0.7 }, { 0.8, 0.65 }, { 0.7, 0.6 } };
    EXPECT_TRUE(FaceMeasures::eyeGlare(rightEye.image, rightEye.face));

    // A contour at most 0.08 wide is skipped, as is a face without contours.
    GlareScene narrow = glare;
    narrow.face.landmarks->leftEye = QList<QPointF> { { 0.27, 0.65 }, { 0.3, 0.7 }, { 0.34, 0.65 } };
    EXPECT_FALSE(FaceMeasures::eyeGlare(narrow.image, narrow.face));
    GlareScene none = glare;
    none.face.landmarks.reset();
    EXPECT_FALSE(FaceMeasures::eyeGlare(none.image, none.face));
}

TEST(FacePatch, HashesTopRowFirstAndMeasuresDetail)
{
    // 80 × 97 px with the box over the whole image: the patch is (8, 11) 64 × 65 px, and patch row 4
    // (image row 15-16) is the only sampled row above image row 20.
    QImage image(80, 97, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 80; ++x)
            image.setPixel(x, y, qRgb(255 - 3 * x, 255 - 3 * x, 255 - 3 * x));
    }
    const auto patch = FaceMeasures::patch(image, VisionBox { 0, 0, 1, 1 });
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->appearance, 0xFF00000000000000ull) << std::hex << patch->appearance;
    EXPECT_EQ(patch->detail, 0);

    QImage checker(80, 97, QImage::Format_RGB32);
    for (int y = 0; y < 97; ++y) {
        for (int x = 0; x < 80; ++x)
            checker.setPixel(x, y, (x / 2 + y / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    EXPECT_GT(FaceMeasures::patch(checker, VisionBox { 0, 0, 1, 1 })->detail, 200);

    // A box 52 × 48.5 px gives a patch of 41.6 × 32.01 px, rounded outward to 42 × 33: enough. Boxes of
    // 51 px (a patch rounded to 41 px) or 45 px high (31 px) are not.
    QImage small(520, 480, QImage::Format_RGB32);
    small.fill(Qt::gray);
    EXPECT_TRUE(FaceMeasures::patch(small, VisionBox { 0.5, 0.5, 0.1, 48.5 / 480 }));
    EXPECT_FALSE(FaceMeasures::patch(small, VisionBox { 0.5, 0.5, 0.1, 45.0 / 480 }));
    EXPECT_FALSE(FaceMeasures::patch(small, VisionBox { 0.5, 0.5, 51.0 / 520, 0.1 }));
    EXPECT_FALSE(FaceMeasures::patch(small, VisionBox { 0.5, 0.5, 0, 0 }));
    EXPECT_FALSE(FaceMeasures::patch(small, VisionBox { NAN, 0.5, 0.1, 0.1 }));
}

TEST(AnimalDetail, NeedsPixelsAndABoxOfTwentyPixels)
{
    QImage flat(200, 200, QImage::Format_RGB32);
    flat.fill(QColor(90, 120, 60));
    EXPECT_EQ(Intake::measureAnimalDetail(flat, VisionBox { 0.1, 0.1, 0.5, 0.5 }), 0.0);
    QImage noisy = flat;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x)
            noisy.setPixel(x, y, (x * 7 + y * 13) % 5 ? qRgb(30, 30, 30) : qRgb(230, 230, 230));
    }
    EXPECT_GT(*Intake::measureAnimalDetail(noisy, VisionBox { 0.1, 0.1, 0.5, 0.5 }), 100);

    EXPECT_FALSE(Intake::measureAnimalDetail(QImage(), VisionBox { 0.1, 0.1, 0.5, 0.5 }));
    // A box of 20 px shrinks to 16.8 px (18 rounded outward): too small. A zero box still gets 2 % of
    // the image: 4 px.
    EXPECT_FALSE(Intake::measureAnimalDetail(flat, VisionBox { 0.1, 0.1, 0.1, 0.1 }));
    EXPECT_FALSE(Intake::measureAnimalDetail(flat, VisionBox { 0.1, 0.1, 0, 0 }));
    // A box of 26 px gives 21.8 px, rounded outward to at least 20.
    EXPECT_TRUE(Intake::measureAnimalDetail(flat, VisionBox { 0.1, 0.1, 0.13, 0.13 }));
}

} // namespace
