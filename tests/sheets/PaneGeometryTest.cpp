#include "sheets/PaneGeometry.h"
#include "sheets/ComparisonSync.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

void expectNear(QPointF actual, QPointF expected, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.001) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.001) << what;
}

void expectNear(QSizeF actual, QSizeF expected, const std::string &what)
{
    EXPECT_NEAR(actual.width(), expected.width(), 0.001) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.001) << what;
}

// The picture's unit point under `at` in a layout.
QPointF pointUnder(QPointF at, const ZoomGeometry::Layout &layout)
{
    const QRectF &r = layout.imageRect;
    return { (at.x() - r.left()) / r.width(), (at.y() - r.top()) / r.height() };
}

const QSizeF canvas(800, 600);
const QSizeF fitPreview(1280, 853);

} // namespace

TEST(PaneGeometryTest, TheCentrePlacesThePictureWithinItsLimits)
{
    struct Case {
        const char *name;
        double scale;
        QPointF centre, translation;
        QSizeF displayed, limit;
        QPointF offset, origin;
    };
    const Case cases[] = {
        // At fit the picture is centred whatever the centre and the drag say: nothing to move.
        { "fit", 1, { 0.1, 0.9 }, { 160, 40 }, { 800, 533.125 }, { 0, 0 }, { 0, 0 }, { 0, 33.4375 } },
        { "2x middle", 2, { 0.5, 0.5 }, {}, { 1600, 1066.25 }, { 400, 233.125 }, { 0, 0 },
            { -400, -233.125 } },
        // Centre (0, 0) shows the top-left corner, (1, 1) the bottom-right one.
        { "2x top left", 2, { 0, 0 }, {}, { 1600, 1066.25 }, { 400, 233.125 }, { 400, 233.125 }, { 0, 0 } },
        { "2x bottom right", 2, { 1, 1 }, {}, { 1600, 1066.25 }, { 400, 233.125 }, { -400, -233.125 },
            { -800, -466.25 } },
        // The live drag adds to the centre's offset; the sum is clamped.
        { "2x dragging", 2, { 0.5, 0.5 }, { 160, -500 }, { 1600, 1066.25 }, { 400, 233.125 },
            { 160, -233.125 }, { -240, -466.25 } },
        // A shared centre outside 0…1 (anchors apart) still lands within the limit.
        { "2x beyond", 2, { -0.4, 1.7 }, {}, { 1600, 1066.25 }, { 400, 233.125 }, { 400, -233.125 },
            { 0, -466.25 } },
    };
    for (const Case &c : cases) {
        const ZoomGeometry::Layout layout
            = PaneGeometry::layout(canvas, fitPreview, c.scale, c.centre, c.translation);
        expectNear(layout.displayed, c.displayed, c.name);
        expectNear(layout.limit, c.limit, c.name);
        expectNear(layout.offset, c.offset, c.name);
        expectNear(layout.imageRect.topLeft(), c.origin, c.name);
    }
    // D is at least 1 on each axis: a sliver of a picture still has a place.
    const ZoomGeometry::Layout sliver = PaneGeometry::layout(canvas, { 10000, 1 }, 1, { 0.5, 0.5 }, {});
    EXPECT_EQ(sliver.displayed.height(), 1);
    EXPECT_EQ(sliver.displayed.width(), 800);
}

TEST(PaneGeometryTest, ADragMovesTheCentreByItsShareOfThePicture)
{
    struct Case {
        const char *name;
        QPointF centre, translation;
        QSizeF displayed;
        QPointF expected;
    };
    const Case cases[] = {
        { "160 right at D 1600", { 0.5, 0.5 }, { 160, 0 }, { 1600, 1066.25 }, { 0.4, 0.5 } },
        { "up and left", { 0.5, 0.5 }, { -160, -106.625 }, { 1600, 1066.25 }, { 0.6, 0.6 } },
        // Past the picture's edge the centre stops at 0 or 1.
        { "past the edge", { 0.9, 0.1 }, { -2000, 2000 }, { 1600, 1066.25 }, { 1, 0 } },
        // A value that is not a number becomes 0.
        { "not a number", { notANumber, 0.5 }, { 0, 0 }, { 1600, 1066.25 }, { 0, 0.5 } },
        { "empty picture", { 0.5, 0.5 }, { 0, 0 }, { 0, 0 }, { 0, 0 } },
    };
    for (const Case &c : cases)
        expectNear(PaneGeometry::draggedCentre(c.centre, c.translation, c.displayed), c.expected, c.name);
}

TEST(PaneGeometryTest, AWheelZoomKeepsThePointUnderThePointerUnlessClamped)
{
    struct Case {
        const char *name;
        double scale, newScale;
        QPointF centre, cursor;
        bool clamped;
    };
    const Case cases[] = {
        { "fit to 2 off centre", 1, 2, { 0.5, 0.5 }, { 600, 200 }, false },
        { "2 to 3 at the middle", 2, 3, { 0.5, 0.5 }, { 400, 300 }, false },
        { "zoom out 3 to 2", 3, 2, { 0.4, 0.6 }, { 250, 420 }, false },
        { "2 to 8 near a corner", 2, 8, { 0.3, 0.3 }, { 50, 40 }, false },
        // Zooming out to fit brings the picture back to the middle: the point moves.
        { "back to fit", 2, 1, { 0.2, 0.2 }, { 100, 100 }, true },
    };
    for (const Case &c : cases) {
        const ZoomGeometry::Layout before = PaneGeometry::layout(canvas, fitPreview, c.scale, c.centre, {});
        const std::optional<QPointF> centre
            = PaneGeometry::zoomedCentre(c.cursor, before, c.scale, c.newScale);
        ASSERT_TRUE(centre) << c.name;
        EXPECT_GE(centre->x(), 0) << c.name;
        EXPECT_LE(centre->x(), 1) << c.name;
        const ZoomGeometry::Layout after = PaneGeometry::layout(canvas, fitPreview, c.newScale, *centre, {});
        const QPointF moved = pointUnder(c.cursor, after) - pointUnder(c.cursor, before);
        if (c.clamped)
            EXPECT_GT(std::hypot(moved.x(), moved.y()), 0.01) << c.name;
        else
            expectNear(pointUnder(c.cursor, after), pointUnder(c.cursor, before), c.name);
    }

    const ZoomGeometry::Layout fit = PaneGeometry::layout(canvas, fitPreview, 1, { 0.5, 0.5 }, {});
    // Over the black border above the picture, without a pointer, or without a change: the centre stays.
    EXPECT_FALSE(PaneGeometry::zoomedCentre(QPointF(400, 10), fit, 1, 2));
    EXPECT_FALSE(PaneGeometry::zoomedCentre(std::nullopt, fit, 1, 2));
    EXPECT_FALSE(PaneGeometry::zoomedCentre(QPointF(400, 300), fit, 8, 8));
}

TEST(PaneGeometryTest, TheDetailIsWantedAboveOnePointOneOrWithTheLoupe)
{
    EXPECT_FALSE(PaneGeometry::wantsDetail(1, false));
    EXPECT_FALSE(PaneGeometry::wantsDetail(1.1, false));
    EXPECT_TRUE(PaneGeometry::wantsDetail(1.25, false));
    EXPECT_TRUE(PaneGeometry::wantsDetail(1, true));
}

TEST(ComparisonSyncTest, EachLinkReadsAndWritesTheSharedCentreThroughItsAnchor)
{
    ComparisonSync sync;
    QSignalSpy changes(&sync, &ComparisonSync::changed);
    const ComparisonSync::Link left = sync.link({ 0.3, 0.5 });
    const ComparisonSync::Link right = sync.link({ 0.7, 0.5 });
    expectNear(left.centre(), { 0.3, 0.5 }, "left");
    expectNear(right.centre(), { 0.7, 0.5 }, "right");

    left.setCentre({ 0.4, 0.5 });
    expectNear(sync.centre(), { 0.6, 0.5 }, "shared");
    expectNear(right.centre(), { 0.8, 0.5 }, "right follows");
    // The shared centre may leave 0…1.
    right.setCentre({ 1, 0 });
    expectNear(sync.centre(), { 0.8, 0 }, "shared");
    left.setCentre({ 0, 0 });
    expectNear(sync.centre(), { 0.2, 0 }, "shared");
    expectNear(right.centre(), { 0.4, 0 }, "right");

    left.setScale(3);
    EXPECT_EQ(right.scale(), 3);
    left.setScale(12);
    EXPECT_EQ(sync.scale(), 8);
    left.setScale(notANumber);
    EXPECT_EQ(sync.scale(), 8);
    EXPECT_EQ(changes.count(), 5);

    // A fixed link stays at fit and writes nothing, the centre included.
    const ComparisonSync::Link fixed = sync.link({ 0.7, 0.5 }, true);
    EXPECT_EQ(fixed.scale(), 1);
    fixed.setScale(2);
    fixed.setCentre({ 0.9, 0.9 });
    EXPECT_EQ(sync.scale(), 8);
    expectNear(sync.centre(), { 0.2, 0 }, "untouched by the fixed link");
    EXPECT_EQ(changes.count(), 5);
}
