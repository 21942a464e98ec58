/*
 * Scrolls an open photo grid and checks two things: that a changed selection band repaints just
 * the canvas area it touches, and that GalleryViewport tells which part of the grid is in view.
 * Band and visible part are held in grid coordinates, so each expected screen position has the
 * scroll offset taken off. Both tests call settle() before looking at painting or layout, but read
 * the scroll report straight after the scroll.
 */
#include "GalleryFixture.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GridCanvas.h"
#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using GridCanvasTest = GalleryTest;

TEST_F(GridCanvasTest, TheBandRepaintsItsOwnAreaInTheHighlight)
{
    openJob(handJob(300));
    GalleryGrid *shown = grid();
    shown->verticalScrollBar()->setValue(400);
    settle();
    GridCanvas *canvas = shown->canvas();
    ASSERT_EQ(view().galleryViewport().canvas(), canvas);
    const double top = shown->visibleArea().top();
    ASSERT_EQ(top, 400);

    PaintRecorder recorder(canvas);
    // Grid coordinates; the canvas paints them where they are in view.
    const QRectF first(100, 450, 200, 120);
    canvas->setSelection(first);
    settle();
    // Two units are added on each side for the frame, then the scroll offset comes off: (100, 450,
    // 200, 120) grows to (98, 448, 204, 124) and lands at (98, 48, 204, 124).
    const QRect firstArea = first.adjusted(-2, -2, 2, 2).translated(0, -top).toAlignedRect();
    EXPECT_EQ(recorder.painted, QRegion(firstArea));

    const QImage shot = canvas->grab().toImage();
    const QColor accent = canvas->palette().color(QPalette::Highlight);
    EXPECT_EQ(QColor(shot.pixel(100, 50)).rgb(), accent.rgb()) << "the frame, at full strength";
    EXPECT_EQ(qAlpha(shot.pixel(150, 100)), int(std::lround(GridCanvas::bandAlpha * 255))) << "the fill";
    EXPECT_EQ(qAlpha(shot.pixel(50, 100)), 0) << "nothing outside";

    recorder.painted = QRegion();
    const QRectF second(120, 470, 40, 40);
    canvas->setSelection(second);
    settle();
    // The second band's area, (118, 68, 44, 44), lies wholly inside the first one's, so the union
    // equals firstArea: a shrinking band must still erase all of the old one.
    EXPECT_EQ(recorder.painted,
        QRegion(firstArea).united(second.adjusted(-2, -2, 2, 2).translated(0, -top).toAlignedRect()))
        << "the old band and the new one, nothing else";

    // Clearing the viewport object must also take the band off the canvas, both as state and as
    // pixels.
    view().galleryViewport().clear();
    settle();
    EXPECT_EQ(canvas->selection(), std::nullopt);
    EXPECT_EQ(qAlpha(canvas->grab().toImage().pixel(150, 100)), 0);
}

TEST_F(GridCanvasTest, TheVisiblePartIsReportedOnEveryScrollAndNoneOnceHidden)
{
    openJob(handJob(300));
    GalleryGrid *shown = grid();
    const GalleryViewport &gallery = view().galleryViewport();
    for (int value : { 0, 120, 240, 360, shown->verticalScrollBar()->maximum() }) {
        shown->verticalScrollBar()->setValue(value);
        // Reported at once, not on a later turn.
        EXPECT_EQ(gallery.viewport(), QRectF(0, value, shown->viewport()->width(), shown->viewport()->height()));
    }
    view().resize(view().width() - 100, view().height() - 80);
    settle();
    EXPECT_EQ(gallery.viewport(), shown->visibleArea()) << "and on a resize";
    EXPECT_EQ(gallery.viewport()->width(), shown->viewport()->width());

    // The empty state takes the grid's place: its canvas reports no visible part.
    desk().setQuery(QStringLiteral("no such name"));
    settle();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(gallery.viewport(), std::nullopt);
    desk().setQuery(QString());
    settle();
    EXPECT_EQ(gallery.viewport(), shown->visibleArea());

    // Leaving the review page ends the canvas and its reports.
    go(DeskRoute::home());
    EXPECT_EQ(gallery.viewport(), std::nullopt);
    EXPECT_EQ(gallery.canvas(), nullptr);
}

} // namespace
