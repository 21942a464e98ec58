#include "sheets/ZoomCanvas.h"
#include "sheets/LocalLoupe.h"
#include "sheets/PreviewNavigator.h"
#include "sheets/Spinner.h"
#include "sheets/ZoomState.h"
#include "shell/Colors.h"

#include "SyntheticMouse.h"

#include <QCoreApplication>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    return image;
}

Face face(double x, double y, double w, double h, bool eyeHint)
{
    Face face;
    face.x = x;
    face.y = y;
    face.w = w;
    face.h = h;
    face.eyeHint = eyeHint;
    return face;
}

// An 800 × 600 canvas on its own window, showing a 1200 × 800 fit preview (displayed 800 × 533.3, so a
// black margin of 33.3 above and below at scale 1), driven by synthetic events.
class ZoomCanvasTest : public testing::Test {
protected:
    ZoomCanvasTest()
    {
        state.setImage(picture(1200, 800));
        state.setPaging({ [this](int step) { return step == +1; }, // the first photo: only a next one
            [this](int step) { turns.append(step); } });
        canvas.resize(800, 600);
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    void press(QPointF at) { sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void drag(QPointF at) { sendMouse(canvas, QEvent::MouseMove, at, Qt::LeftButton); }
    void hover(QPointF at) { sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton); }
    void release(QPointF at) { sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void dragFromTo(QPointF from, QPointF to)
    {
        press(from);
        drag((from + to) / 2);
        drag(to);
        release(to);
    }

    // A wheel event as the window receives it, over the canvas's centre.
    void wheel(QPoint pixels, QPoint angle)
    {
        const QPointF at(400, 300);
        QWheelEvent event(at, canvas.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas.windowHandle(), &event);
    }

    void enter()
    {
        QEnterEvent event(QPointF(10, 10), QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(&canvas, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&canvas, &event);
    }

    ZoomState state;
    ZoomCanvas canvas { state };
    QList<int> turns;
};

} // namespace

TEST_F(ZoomCanvasTest, TheWheelZoomsWithinLimitsAndShowsTheHandOnlyWhenTheScaleChanges)
{
    wheel({ 0, 180 }, { 0, 180 }); // a trackpad: precise, its pixels
    EXPECT_NEAR(state.scale(), std::exp(1.0), 1e-9);
    EXPECT_EQ(state.pointerShape(), Qt::OpenHandCursor);
    EXPECT_EQ(canvas.cursor().shape(), Qt::OpenHandCursor);

    wheel({}, { 0, 120 }); // one wheel step: dy 1, k 24
    EXPECT_NEAR(state.scale(), std::exp(1.0 + 1.0 / 24), 1e-9);

    wheel({}, { 120, 0 }); // sideways only: not the canvas's
    EXPECT_NEAR(state.scale(), std::exp(1.0 + 1.0 / 24), 1e-9);

    wheel({ 0, 2000 }, {});
    EXPECT_EQ(state.scale(), 8);
    state.setPointerShape(Qt::ArrowCursor);
    wheel({ 0, 200 }, {}); // already at 8: the shape stays as it is
    EXPECT_EQ(state.scale(), 8);
    EXPECT_EQ(state.pointerShape(), Qt::ArrowCursor);

    state.setPan({ 300, 200 });
    wheel({}, { 0, -120 * 200 });
    EXPECT_EQ(state.scale(), 1);
    EXPECT_EQ(state.pan(), QPointF(0, 0)) << "back at 1 the pan is zero";
    EXPECT_EQ(state.pointerShape(), Qt::ArrowCursor);
}

TEST_F(ZoomCanvasTest, APinchZoomsLikeTheWheel)
{
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
        QPointF(400, 300), QPointF(400, 300), canvas.mapToGlobal(QPointF(400, 300)), 0.5, QPointF());
    QCoreApplication::sendEvent(&canvas, &pinch);
    EXPECT_DOUBLE_EQ(state.scale(), 1.5);
    EXPECT_EQ(state.pointerShape(), Qt::OpenHandCursor);
}

TEST_F(ZoomCanvasTest, AboveOneADragPastTwoPixelsPansWithTheClosedHandAndCommitsClamped)
{
    state.setScale(2); // limit (400, 233.3)
    press({ 400, 300 });
    drag({ 401.5, 300 });
    EXPECT_EQ(state.panDrag(), QPointF(0, 0)) << "not past 2 pixels yet";
    drag({ 450, 330 });
    EXPECT_EQ(state.panDrag(), QPointF(50, 30));
    EXPECT_EQ(state.pointerShape(), Qt::ClosedHandCursor);
    EXPECT_DOUBLE_EQ(canvas.drawnRect().left(), -400 + 50);
    release({ 450, 330 });
    EXPECT_EQ(state.pan(), QPointF(50, 30));
    EXPECT_EQ(state.panDrag(), QPointF(0, 0));
    EXPECT_EQ(state.pointerShape(), Qt::OpenHandCursor);

    dragFromTo({ 400, 300 }, { 1400, -300 });
    EXPECT_NEAR(state.pan().x(), 400, 1e-9);
    EXPECT_NEAR(state.pan().y(), -233.33, 0.01);
    EXPECT_TRUE(turns.isEmpty());
}

TEST_F(ZoomCanvasTest, AtOneADragPullsTheBandTowardsANeighbourAndTurnsOnRelease)
{
    press({ 400, 300 });
    drag({ 389, 300 });
    EXPECT_EQ(state.pageDrag(), 0) << "not past 12 pixels yet";
    drag({ 300, 300 });
    EXPECT_NEAR(state.pageDrag(), -55, 1e-9);
    drag({ 200, 300 });
    EXPECT_DOUBLE_EQ(state.pageDrag(), -110);
    EXPECT_DOUBLE_EQ(canvas.drawnRect().left(), -110) << "the image follows the band";
    drag({ 0, 300 });
    EXPECT_DOUBLE_EQ(state.pageDrag(), -110) << "the band stops at 110";
    release({ 0, 300 });
    EXPECT_EQ(state.pageDrag(), 0);
    EXPECT_EQ(turns, QList<int> { +1 });

    // Towards the missing previous photo: no band, but the release still asks (the owner does nothing).
    press({ 400, 300 });
    drag({ 600, 300 });
    EXPECT_EQ(state.pageDrag(), 0);
    release({ 600, 300 });
    EXPECT_EQ(turns, (QList<int> { +1, -1 }));

    dragFromTo({ 400, 300 }, { 346, 300 }); // 54: springs back
    dragFromTo({ 400, 300 }, { 345, 344 }); // 55 with 44 down: not flat enough
    EXPECT_EQ(turns.size(), 2);
    dragFromTo({ 400, 300 }, { 345, 340 }); // 55 with 40 down
    EXPECT_EQ(turns, (QList<int> { +1, -1, +1 }));
    EXPECT_EQ(state.pan(), QPointF(0, 0));
}

TEST_F(ZoomCanvasTest, ThePointerShapeFollowsEnteringAndLeavingAndIsRecordedOnlyWithTheLoupe)
{
    enter();
    EXPECT_EQ(state.pointerShape(), Qt::ArrowCursor);
    hover({ 300, 300 });
    EXPECT_FALSE(state.cursor()) << "not recorded while the loupe is off";

    state.setScale(2);
    enter();
    EXPECT_EQ(state.pointerShape(), Qt::OpenHandCursor);
    state.setShowLoupe(true);
    hover({ 300, 300 });
    EXPECT_EQ(state.cursor(), QPointF(300, 300));

    leave();
    EXPECT_EQ(state.pointerShape(), Qt::ArrowCursor);
    EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(state.cursor());

    // A location recorded before the loupe went off is still used when it comes back on.
    hover({ 200, 200 });
    state.setShowLoupe(false);
    hover({ 500, 500 });
    state.setShowLoupe(true);
    EXPECT_EQ(state.cursor(), QPointF(200, 200));
    EXPECT_TRUE(canvas.loupe()->isVisible());
}

TEST_F(ZoomCanvasTest, ADetailReplacingItsFitLeavesSizeOffsetBoxesAndMapUnchanged)
{
    state.setFaces({ face(0.1, 0.6, 0.2, 0.3, false), face(0.5, 0.2, 0.1, 0.1, true) });
    state.setShowFaces(true);
    state.setScale(2);
    state.setPan({ 100, -50 });
    const QRectF drawn = canvas.drawnRect();
    const QList<QRectF> boxes = canvas.faceBoxes();
    const QRectF map = canvas.navigator()->geometry();
    const QRectF frame = canvas.navigator()->frame();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_DOUBLE_EQ(boxes[0].width(), 0.2 * drawn.width());

    state.setDetailImage(picture(4800, 3200));
    EXPECT_EQ(canvas.drawnRect(), drawn);
    EXPECT_EQ(canvas.faceBoxes(), boxes);
    EXPECT_EQ(canvas.navigator()->geometry(), map);
    EXPECT_EQ(canvas.navigator()->frame(), frame);
    EXPECT_EQ(state.layout().offset, QPointF(100, -50));

    // At 2 the displayed 1600 pixels outgrow the 1200-pixel fit: the detail is drawn. Back at 1 the fit
    // is sharp enough and drawn instead of shrinking the detail whole.
    EXPECT_EQ(canvas.paintedBitmap()->width(), 4800);
    state.setScale(1);
    EXPECT_EQ(canvas.paintedBitmap()->width(), 1200);
    EXPECT_NEAR(canvas.drawnRect().top(), 33.33, 0.01);
    EXPECT_DOUBLE_EQ(canvas.drawnRect().width(), 800);
}

TEST_F(ZoomCanvasTest, TheDetailsHalfSizeCopyIsDrawnWhileItHasAPixelForEveryDevicePixel)
{
    // The fit, the detail and its half-size copy each in a colour of their own, so that the canvas shows
    // which one a paint drew; displayed widths are 800 × the scale.
    QImage detail = picture(4800, 3200), half = picture(2400, 1600);
    detail.fill(QColor(200, 40, 40));
    half.fill(QColor(40, 200, 40));
    state.setDetailImage(detail, half);
    const struct {
        double scale;
        QImage drawn;
    } cases[] = {
        { 1, *state.image() }, // 800: the fit is sharp enough
        { 2, half }, // 1600
        { 3, half }, // 2400: one copy pixel per device pixel
        { 3.1, detail }, // 2480: the copy would be enlarged
        { 8, detail },
    };
    for (const auto &c : cases) {
        state.setScale(c.scale);
        EXPECT_EQ(canvas.paintedBitmap()->cacheKey(), c.drawn.cacheKey()) << c.scale;
        EXPECT_EQ(canvas.grab().toImage().pixelColor(400, 300), c.drawn.pixelColor(0, 0)) << c.scale;
    }

    // Without a copy the detail is drawn as before.
    state.setDetailImage(detail);
    state.setScale(2);
    EXPECT_EQ(canvas.paintedBitmap()->cacheKey(), detail.cacheKey());
}

TEST_F(ZoomCanvasTest, TheLoupeShowsOverTheImageOnlyAndTakesNoInput)
{
    state.setShowLoupe(true);
    hover({ 400, 300 });
    LocalLoupe *loupe = canvas.loupe();
    ASSERT_TRUE(loupe->isVisible());
    EXPECT_EQ(loupe->accessibleName(), QStringLiteral("局部放大镜"));
    EXPECT_TRUE(loupe->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(loupe->square().width(), 155);
    EXPECT_DOUBLE_EQ(loupe->square().center().x(), 400 - 89.5) << "right half: to the left of the pointer";

    hover({ 400, 20 }); // the black margin above the image
    EXPECT_FALSE(loupe->isVisible());
    hover({ 790, 300 }); // 10 from the right edge
    ASSERT_TRUE(loupe->isVisible());
    EXPECT_DOUBLE_EQ(loupe->square().center().x(), 790 - 89.5);
    EXPECT_TRUE(loupe->geometry().contains(loupe->square().toRect())) << "its shadow around it";
}

TEST_F(ZoomCanvasTest, TheMapShowsAboveOneInTheBottomLeftCornerAndMovesThePan)
{
    PreviewNavigator *map = canvas.navigator();
    EXPECT_FALSE(map->isVisible());
    state.setScale(2);
    ASSERT_TRUE(map->isVisible());
    EXPECT_EQ(map->accessibleName(), QStringLiteral("放大导航器"));
    EXPECT_EQ(map->x(), 7);
    EXPECT_EQ(map->y() + map->height(), 600 - 7);

    // The top-left corner of the thumbnail pans as far as the clamp allows that way.
    sendMouse(*map, QEvent::MouseButtonPress, map->thumbnailRect().topLeft(), Qt::LeftButton);
    EXPECT_NEAR(state.pan().x(), 400, 1e-9);
    EXPECT_NEAR(state.pan().y(), 233.33, 0.01);
    sendMouse(*map, QEvent::MouseMove, map->thumbnailRect().center(), Qt::LeftButton);
    EXPECT_NEAR(state.pan().x(), 0, 1e-9);
    EXPECT_NEAR(state.pan().y(), 0, 1e-9);
}

TEST_F(ZoomCanvasTest, WithoutABitmapItShowsTheSpinnerOrTheFailure)
{
    EXPECT_EQ(canvas.objectName(), QStringLiteral("photo-preview-canvas"));
    EXPECT_EQ(canvas.accessibleName(), QStringLiteral("照片预览画布"));
    auto *text = canvas.findChild<QLabel *>();
    auto *spinner = canvas.findChild<Spinner *>();
    ASSERT_TRUE(text && spinner);
    EXPECT_FALSE(text->isVisible());

    state.setImage(std::nullopt);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("正在读取预览"));
    wheel({ 0, 180 }, {});
    EXPECT_EQ(state.scale(), 1) << "nothing to zoom";

    state.setImageFailed(true);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("原文件暂不可用。"));

    state.setImage(picture(300, 200));
    EXPECT_FALSE(text->isVisible());
}

namespace {

// One-pixel squares of two colours: any smooth scaling blends them, a blocky one never does.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(20, 20, 20) : qRgb(230, 230, 230));
    return image;
}

bool blended(QRgb pixel)
{
    return qRed(pixel) != 20 && qRed(pixel) != 230;
}

} // namespace

TEST_F(ZoomCanvasTest, ThePictureIsSmoothUpToOneBitmapPixelPerDevicePixelAndBlocksBeyondOnTheMat)
{
    // 1000 × 750 shown at 800 × 600: shrunk, so smooth.
    state.setImage(checkerboard(1000, 750));
    QImage shot = canvas.grab().toImage();
    EXPECT_TRUE(blended(shot.pixel(400, 300)));

    // 100 × 50 shown at 800 × 400: eight device pixels per bitmap pixel, drawn as plain blocks, with the
    // mat above and below it and, while the band is pulled, beside it.
    state.setImage(checkerboard(100, 50));
    state.setPageDrag(60);
    shot = canvas.grab().toImage();
    const QColor mat = Colors::photoMat();
    for (const QPoint at : { QPoint(400, 50), QPoint(400, 560), QPoint(30, 300) })
        EXPECT_EQ(shot.pixelColor(at), mat) << at.x() << "," << at.y();
    for (int y = 110; y < 490; y += 7)
        for (int x = 70; x < 790; x += 7)
            ASSERT_FALSE(blended(shot.pixel(x, y))) << x << "," << y;
}

namespace {

// The share of sampled pixels on an 800 × 600 grab of a checkerboard that are blended, right of the
// overview map.
double blendedShare(ZoomCanvas &canvas)
{
    const QImage shot = canvas.grab().toImage();
    int samples = 0, blends = 0;
    for (int y = 40; y < 560; y += 13)
        for (int x = 300; x < 760; x += 13) {
            ++samples;
            blends += blended(shot.pixel(x, y)) ? 1 : 0;
        }
    return double(blends) / samples;
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

TEST_F(ZoomCanvasTest, WhileTheZoomMovesAShrunkDetailIsDrawnCoarselyAndSmoothlyOnceItRests)
{
    // Displayed 800 × 600 at 1: the 1000 × 750 fit is drawn up to 1.25, the 2000 × 1500 detail beyond.
    state.setImage(checkerboard(1000, 750));
    state.setDetailImage(checkerboard(2000, 1500));
    EXPECT_FALSE(canvas.gliding());

    wheel({ 0, 9 }, {}); // 1.05: the fit, smooth even while the zoom moves
    EXPECT_TRUE(canvas.gliding());
    EXPECT_GT(blendedShare(canvas), 0.5);

    wheel({ 0, 48 }, {}); // 1.37: the detail shrunk 1.8 ×, coarse while the zoom moves
    EXPECT_EQ(canvas.paintedBitmap()->width(), 2000);
    EXPECT_TRUE(canvas.gliding());
    EXPECT_EQ(blendedShare(canvas), 0);
    canvas.settle();
    EXPECT_FALSE(canvas.gliding());
    EXPECT_GT(blendedShare(canvas), 0.5) << "at rest the same picture is smooth";

    // Left alone, the zoom rests by itself and the canvas repaints.
    PaintCounter counter;
    canvas.installEventFilter(&counter);
    wheel({}, { 0, 120 });
    canvas.repaint();
    EXPECT_EQ(blendedShare(canvas), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.gliding(); }, 5000));
    const int paints = counter.paints;
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > paints; }, 5000));
    EXPECT_GT(blendedShare(canvas), 0.5);

    // Hidden, the canvas stops its rest and owes none; a scale changed meanwhile starts no glide.
    wheel({}, { 0, 120 });
    EXPECT_TRUE(canvas.gliding());
    canvas.hide();
    EXPECT_FALSE(canvas.gliding());
    state.setScale(2);
    EXPECT_FALSE(canvas.gliding());
}
