/*
 * Sends synthetic mouse events to the navigator and collects what it hands to its move callback,
 * to check that a drag starts on the thumbnail only and that points are fractions of it.
 */
#include "sheets/PreviewNavigator.h"

#include "SyntheticMouse.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(PreviewNavigatorTest, ADragFromTheThumbnailReportsUnitPointsBeyondItsEdge)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    PreviewNavigator map;
    QList<QPointF> moves;
    map.setMove([&](QPointF p) { moves.append(p); });
    map.setView(image, { 1600, 1200 }, { 800, 600 }, {});
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    EXPECT_EQ(map.size(), QSize(132, 91)) << "the 124 × 82.7 thumbnail and a margin of 4";
    EXPECT_FALSE(map.grab().isNull());

    // A press on the plate's margin starts nothing.
    sendMouse(map, QEvent::MouseButtonPress, { 1, 1 }, Qt::LeftButton);
    sendMouse(map, QEvent::MouseMove, { 60, 40 }, Qt::LeftButton);
    sendMouse(map, QEvent::MouseButtonRelease, { 60, 40 }, Qt::NoButton);
    EXPECT_TRUE(moves.isEmpty());

    // A plain click counts; the drag goes on reporting past the thumbnail's edge.
    sendMouse(map, QEvent::MouseButtonPress, { 4 + 62, 4 + 41.33 }, Qt::LeftButton);
    // 248 right of the thumbnail's corner at (4, 4) and 41.33 above it give 248 / 124 = 2 and
    // -41.33 / 82.67 = -0.5: the point isn't clamped to 0..1.
    sendMouse(map, QEvent::MouseMove, { 4 + 248, 4 - 41.33 }, Qt::LeftButton);
    sendMouse(map, QEvent::MouseButtonRelease, { 4 + 248, 4 - 41.33 }, Qt::NoButton);
    // With the button up a move reports nothing, so the press and the one drag move remain.
    sendMouse(map, QEvent::MouseMove, { 10, 10 }, Qt::NoButton);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_NEAR(moves[0].x(), 0.5, 0.01);
    EXPECT_NEAR(moves[0].y(), 0.5, 0.01);
    EXPECT_NEAR(moves[1].x(), 2, 0.01);
    EXPECT_NEAR(moves[1].y(), -0.5, 0.01);
}
