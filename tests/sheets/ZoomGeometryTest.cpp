#include "sheets/ZoomGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace ZoomGeometry;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

void expectNear(QPointF actual, QPointF expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
}

void expectNear(QSizeF actual, QSizeF expected, const char *what)
{
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what;
}

void expectNear(QRectF actual, QRectF expected, const char *what)
{
    expectNear(actual.topLeft(), expected.topLeft(), what);
    expectNear(actual.size(), expected.size(), what);
}

} // namespace

TEST(ZoomGeometryTest, TheCanvasLayoutFitsClampsAndPlacesTheImage)
{
    struct Case {
        const char *name;
        QSizeF viewport, image;
        double scale;
        QPointF pan, panDrag;
        QSizeF displayed, limit;
        QPointF offset;
        QRectF imageRect;
    };
    const Case cases[] = {
        // The width ratio is the smaller: the image fits across; at 1 it never moves, whatever the pan.
        { "fit", { 800, 600 }, { 1200, 800 }, 1, { 50, 50 }, { 10, 0 }, { 800, 533.33 }, { 0, 0 }, { 0, 0 },
            { 0, 33.33, 800, 533.33 } },
        // The height ratio is the smaller.
        { "tall", { 800, 600 }, { 600, 900 }, 1, {}, {}, { 400, 600 }, { 0, 0 }, { 0, 0 },
            { 200, 0, 400, 600 } },
        // Pan and live drag add up, then the sum is clamped on each axis.
        { "2x clamped", { 800, 600 }, { 1200, 800 }, 2, { 300, -200 }, { 200, -100 }, { 1600, 1066.67 },
            { 400, 233.33 }, { 400, -233.33 }, { 0, -466.67, 1600, 1066.67 } },
        // A panorama at 1.2 still lower than the canvas moves only sideways.
        { "panorama", { 800, 600 }, { 4000, 1000 }, 1.2, { 100, 100 }, {}, { 960, 240 }, { 80, 0 }, { 80, 0 },
            { 0, 180, 960, 240 } },
        // An image with an empty side displays nothing: no limit, a rectangle of at least 1 at the centre.
        { "empty image", { 800, 600 }, { 0, 0 }, 2, { 30, 30 }, {}, { 0, 0 }, { 0, 0 }, { 0, 0 },
            { 400, 300, 1, 1 } },
        { "empty height", { 800, 600 }, { 1200, 0 }, 1, {}, {}, { 800, 0 }, { 0, 0 }, { 0, 0 },
            { 0, 300, 800, 1 } },
    };
    for (const Case &c : cases) {
        const Layout got = layout(c.viewport, c.image, c.scale, c.pan, c.panDrag);
        expectNear(got.displayed, c.displayed, c.name);
        expectNear(got.limit, c.limit, c.name);
        expectNear(got.offset, c.offset, c.name);
        expectNear(got.imageRect, c.imageRect, c.name);
    }
    EXPECT_EQ(panLimit(QSizeF(notANumber, notANumber), QSizeF(800, 600)), QSizeF(0, 0));
    EXPECT_EQ(clampOffset(QPointF(notANumber, 5), QSizeF(10, 10)), QPointF(0, 5));
}

TEST(ZoomGeometryTest, AChangeOfScaleReclampsThePanToZeroAtOne)
{
    const QSizeF viewport(800, 600), image(1200, 800);
    expectNear(reclampedPan({ 400, 233 }, viewport, image, 1), { 0, 0 }, "back to 1");
    // At 1.5 the limit is (200, 100).
    expectNear(reclampedPan({ 400, -233 }, viewport, image, 1.5), { 200, -100 }, "down to 1.5");
    expectNear(reclampedPan({ 100, 50 }, viewport, image, 3), { 100, 50 }, "inside the new limit");
}

TEST(ZoomGeometryTest, TheWheelMultipliesByAnExponentialWithinOneToEight)
{
    struct Case {
        double scale, dy;
        bool precise;
        std::optional<double> expected;
    };
    const double e = std::exp(1.0);
    const Case cases[] = {
        { 1, 180, true, e }, // a trackpad's 180 pixels
        { 1, 24, false, e }, // 24 wheel steps
        { 4, -24, false, 4 / e },
        { 1, 0, true, std::nullopt }, // not the canvas's event
        { 1, 0, false, std::nullopt },
        { 7, 180, true, 8 }, // stops at 8
        { 8, 24, false, 8 },
        { 1.5, -180, true, 1 }, // stops at 1
        { 2, notANumber, false, 2 }, // a non-finite delta keeps the scale, and the event is still taken
        { 2, infinity, true, 2 },
        { 2, -infinity, false, 2 },
    };
    for (const Case &c : cases) {
        const std::optional<double> got = wheelScale(c.scale, c.dy, c.precise);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.scale << " " << c.dy;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9) << c.scale << " " << c.dy;
        }
    }
    EXPECT_DOUBLE_EQ(pinchScale(2, 1.5), 3);
    EXPECT_DOUBLE_EQ(pinchScale(6, 2), 8);
    EXPECT_DOUBLE_EQ(pinchScale(1.2, 0.5), 1);
    EXPECT_DOUBLE_EQ(pinchScale(3, 0), 3);
    EXPECT_DOUBLE_EQ(pinchScale(3, notANumber), 3);
}

TEST(ZoomGeometryTest, APageDragPullsABandAndTurnsOnlyWhenLongAndFlatEnough)
{
    struct Band {
        QPointF t;
        bool neighbour;
        std::optional<double> expected;
    };
    const Band bands[] = {
        { { -100, 20 }, true, -55 },
        { { -200, 0 }, true, -110 }, // the band stops at 110, reached at 200
        { { 400, 10 }, true, 110 },
        { { -100, 20 }, false, std::nullopt }, // no photo that way: the band keeps its value
        { { 60, 80 }, true, std::nullopt }, // mostly vertical
        { { 50, 50 }, true, std::nullopt },
    };
    for (const Band &b : bands) {
        const std::optional<double> band = pageBand(b.t, b.neighbour);
        ASSERT_EQ(band.has_value(), b.expected.has_value()) << b.t.x() << " " << b.t.y();
        if (band) {
            EXPECT_NEAR(*band, *b.expected, 1e-9) << b.t.x() << " " << b.t.y();
        }
    }

    struct Turn {
        QPointF t;
        std::optional<int> expected;
    };
    const Turn turns[] = {
        { { -54, 0 }, std::nullopt }, // springs back
        { { 55, 40 }, -1 }, // 55 > 1.25 × 40 = 50: to the previous photo
        { { -55, 40 }, +1 }, // to the left: the next photo
        { { 55, 44 }, std::nullopt }, // 55 is not above 1.25 × 44 = 55
        { { -300, 0 }, +1 },
    };
    for (const Turn &t : turns)
        EXPECT_EQ(pageTurn(t.t), t.expected) << t.t.x() << " " << t.t.y();
    EXPECT_EQ(pageStep(-1), +1);
    EXPECT_EQ(pageStep(0), -1);
}

TEST(ZoomGeometryTest, TheOverviewMapFitsItsBoxAndFramesTheVisiblePart)
{
    expectNear(thumbnailSize({ 6000, 4000 }), { 124, 82.67 }, "landscape");
    expectNear(thumbnailSize({ 4000, 6000 }), { 57.33, 86 }, "portrait");
    EXPECT_EQ(thumbnailSize({ 0, 0 }), QSizeF(0, 0));

    const QSizeF t(124, 82.67);
    // At D = 2V the frame is half the thumbnail on each axis, centred.
    expectNear(navigatorFrame(t, { 1600, 1200 }, { 800, 600 }, {}), { 31, 20.67, 62, 41.33 }, "2x");
    // An axis where the image is not larger than the canvas is spanned whole.
    expectNear(navigatorFrame(t, { 1600, 500 }, { 800, 600 }, {}), { 31, 0, 62, 82.67 }, "fits down");
    // At the limit the frame touches the edge; panning the image right moves the frame left.
    expectNear(navigatorFrame(t, { 1600, 1200 }, { 800, 600 }, { 400, -300 }), { 0, 41.33, 62, 41.33 },
        "at the limit");
    // A zero displayed size spans the thumbnail without a NaN.
    expectNear(navigatorFrame(t, { 0, 0 }, { 800, 600 }, { 5, 5 }), { 0, 0, 124, 82.67 }, "nothing shown");

    const QSizeF displayed(1600, 1200), limit(400, 300);
    expectNear(navigatorPan({ 0.5, 0.5 }, displayed, limit), { 0, 0 }, "middle");
    expectNear(navigatorPan({ 0, 0 }, displayed, limit), { 400, 300 }, "top-left corner");
    expectNear(navigatorPan({ 0.4, 0.6 }, displayed, limit), { 160, -120 }, "inside");
    expectNear(navigatorPan({ -1, 2 }, displayed, limit), { 400, -300 }, "beyond the thumbnail");
    expectNear(navigatorPoint({ 62, 41.335 }, t), { 0.5, 0.5 }, "point");
    expectNear(navigatorPoint({ -62, 165.34 }, t), { -0.5, 2 }, "point outside");
}

TEST(ZoomGeometryTest, TheLoupeSizesMagnifiesAndStaysInside)
{
    EXPECT_DOUBLE_EQ(loupeSide({ 1000, 700 }), 155);
    EXPECT_DOUBLE_EQ(loupeSide({ 300, 200 }), 120);
    EXPECT_DOUBLE_EQ(loupeSide({ 200, 700 }), 88);

    EXPECT_DOUBLE_EQ(loupeMagnification({ 600, 400 }), 2);
    EXPECT_DOUBLE_EQ(loupeMagnification({ 150, 100 }), 4.2);

    struct Place {
        const char *name;
        QPointF target;
        QSizeF viewport;
        double side;
        QPointF centre;
    };
    const Place places[] = {
        { "left half", { 100, 350 }, { 1000, 700 }, 155, { 189.5, 350 } },
        { "10 from the right", { 990, 350 }, { 1000, 700 }, 155, { 900.5, 350 } }, // target.x − 89.5
        { "near the top", { 300, 10 }, { 1000, 700 }, 155, { 389.5, 77.5 } },
        { "near the bottom", { 300, 690 }, { 1000, 700 }, 155, { 389.5, 622.5 } },
        { "narrower than the loupe", { 50, 350 }, { 100, 700 }, 155, { 22.5, 350 } }, // the upper bound wins
    };
    for (const Place &p : places)
        expectNear(loupeCentre(p.target, p.viewport, p.side), p.centre, p.name);

    // The pointer at the image's top-left corner: that corner at the square's centre, the image filling
    // only the lower-right quarter. M = 600 × 400 × 2.
    const QRectF bounds(100, 50, 600, 400);
    expectNear(loupeImageRect({ 100, 50 }, bounds, 155), { 77.5, 77.5, 1200, 800 }, "top-left");
    expectNear(loupeImageRect({ 400, 250 }, bounds, 155), { -522.5, -322.5, 1200, 800 }, "middle");
    // Outside the image the position is limited to the edge.
    expectNear(loupeImageRect({ 0, 900 }, bounds, 155), { 77.5, -722.5, 1200, 800 }, "outside");
}

TEST(ZoomGeometryTest, FaceBoxesAreFlippedFromTheBottomLeftOrigin)
{
    expectNear(faceBox({ 0.1, 0.6, 0.2, 0.3 }, { 0, 0, 400, 300 }), { 40, 30, 80, 90 }, "origin");
    expectNear(faceBox({ 0, 0, 0.5, 0.5 }, { 100, 20, 400, 300 }), { 100, 170, 200, 150 }, "bottom-left");
}
