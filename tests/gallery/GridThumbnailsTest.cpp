#include "GalleryFixture.h"

#include "gallery/GalleryGrid.h"
#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QImage>
#include <QScrollBar>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using GridThumbnailsTest = GalleryTest;

// How many different colours the card's picture half shows: a photo has many, a symbol on the dark
// ground a few.
int colours(GalleryGrid &grid, const QString &id)
{
    const QImage shot = grid.viewport()->grab().toImage();
    const QRectF frame = grid.cardFrame(id)->translated(0, -grid.visibleArea().top());
    const QRect preview = QRectF(frame.left(), frame.top(), frame.width(), 0.68 * 230 - 2).toAlignedRect() & shot.rect();
    QSet<QRgb> seen;
    for (int y = preview.top() + 4; y < preview.bottom() - 4; y += 3) {
        for (int x = preview.left() + 40; x < preview.right() - 40; x += 3)
            seen.insert(shot.pixel(x, y));
    }
    return int(seen.size());
}

TEST_F(GridThumbnailsTest, CardsShowTheirPictureAndNeverAnEarlierSourcesOne)
{
    WeddingJob job = openShoot();
    desk().setFilter(GalleryStatus::all);
    settle();
    GalleryGrid *shown = grid();
    // The pane's rows stand above the grid: scroll the unreadable photo's row and the landscape's below it
    // into view.
    shown->verticalScrollBar()->setValue(int(shown->cardFrame(Shoot::truncated)->top()));
    ASSERT_TRUE(shown->createdIDs().contains(Shoot::landscape));
    ASSERT_TRUE(waitForThumbnails());
    settle();
    EXPECT_GT(colours(*shown, Shoot::landscape), 40) << "the picture is painted";
    EXPECT_TRUE(shown->thumbnails().picture(Shoot::landscape, { 100, 70 }, 1));

    // The unreadable photo never asks: it shows the placeholder.
    EXPECT_TRUE(shown->createdIDs().contains(Shoot::truncated));
    EXPECT_FALSE(shown->thumbnails().ids().contains(Shoot::truncated));
    EXPECT_LT(colours(*shown, Shoot::truncated), 40);

    // The landscape frame changed on disk: a new source, whose thumbnail nobody has read yet.
    for (Photo &photo : job.photos) {
        if (photo.path == Shoot::landscape)
            photo.fingerprint ^= 0xFF;
    }
    desk().load(job, true);
    shown->refresh();
    EXPECT_FALSE(shown->thumbnails().picture(Shoot::landscape, { 100, 70 }, 1)) << "the old bitmap is gone";
    EXPECT_TRUE(shown->thumbnails().loading().contains(Shoot::landscape));
    EXPECT_LT(colours(*shown, Shoot::landscape), 40) << "the symbol shows until the new one arrives";
    ASSERT_TRUE(waitForThumbnails());
    settle();
    EXPECT_GT(colours(*shown, Shoot::landscape), 40);
}

TEST_F(GridThumbnailsTest, CardsLeavingCancelTheirLoads)
{
    openJob(handJob(600));
    GalleryGrid *shown = grid();
    // Nothing can be read for these cards: every request fails, and none outlives its card.
    const QList<QString> first = shown->createdIDs();
    ASSERT_FALSE(first.isEmpty());
    const QList<QString> asked = shown->thumbnails().ids();
    EXPECT_EQ(QSet<QString>(first.cbegin(), first.cend()), QSet<QString>(asked.cbegin(), asked.cend()));
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    settle();
    for (const QString &id : first)
        EXPECT_FALSE(shown->thumbnails().ids().contains(id)) << id.toStdString();
    ASSERT_TRUE(waitForThumbnails());
    EXPECT_EQ(view().galleryViewport().activeThumbs(), 0) << "every slot given back";
}

} // namespace
