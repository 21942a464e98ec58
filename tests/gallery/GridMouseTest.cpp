#include "GalleryFixture.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GridCanvas.h"
#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The grid under real mouse events, as the desktop delivers them to the window: the pane records the
// press's modifiers and click count, the grid acts on the release.
class GridMouseTest : public GalleryTest {
protected:
    // The day shoot with every photo shown flat.
    void openFlat()
    {
        openDay();
        dismissGuide();
        desk().setFilter(GalleryStatus::all);
        settle();
        ids = grid()->gallery().ids;
        ASSERT_GE(ids.size(), 8);
    }

    // The first-run guide over the page, there on a first opening, goes for good.
    void dismissGuide()
    {
        view().setSawProjectGuide(true);
        view().setGuidePage(std::nullopt);
        settle();
    }
    QWindow *window() { return view().windowHandle(); }
    // A content point of the grid, where it shows in the window now.
    QPoint at(const QPointF &content)
    {
        const QPointF shown = content - QPointF(0, grid()->verticalScrollBar()->value());
        return grid()->viewport()->mapTo(
            &view(), QPoint(int(std::floor(shown.x())), int(std::floor(shown.y()))));
    }
    QRectF frame(const QString &id) { return *grid()->cardFrame(id); }
    // The card's frame, scrolled into view first when it isn't wholly shown.
    QRectF shown(const QString &id)
    {
        const QRectF card = frame(id);
        if (!grid()->visibleArea().contains(card)) {
            grid()->verticalScrollBar()->setValue(int(card.top()) - 10);
            settle();
        }
        return card;
    }
    QPoint picture(const QString &id) { return at(shown(id).topLeft() + QPointF(30, 30)); }
    // The topics line of a full body, which holds no control.
    QPoint body(const QString &id)
    {
        return at(shown(id).topLeft() + QPointF(30, 0.68 * view().thumbnailWidth() + 40));
    }

    void click(QPoint where, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), Qt::LeftButton, modifiers, where);
        settle();
    }
    // A press, a move on the way and a release at `to`, with `modifiers` held throughout.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(window(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(window(), (from + to) / 2);
        QTest::mouseMove(window(), to);
        bandWhileDragging = grid()->canvas()->selection();
        QTest::mouseRelease(window(), Qt::LeftButton, modifiers, to);
        settle();
    }
    void mark(const QSet<QString> &marked, const std::optional<QString> &anchor,
        const std::optional<QString> &cursor)
    {
        view().setMarked(marked);
        view().setSelectionAnchor(anchor);
        view().setSelectionCursor(cursor);
        settle(); // the pane follows the marks (the selection bar shows) before the next gesture
    }

    QList<QString> ids;
    std::optional<QRectF> bandWhileDragging;
};

TEST_F(GridMouseTest, APictureClickSelectsAsItsModifiersSayAndASecondOneOpensTheZoom)
{
    openFlat();
    view().setSearchFocused(true);
    click(picture(ids[1]));
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[1] }));
    EXPECT_EQ(view().selectionAnchor(), ids[1]);
    EXPECT_EQ(view().selectionCursor(), ids[1]);
    EXPECT_FALSE(view().searchFocused());

    // Shift spans from the anchor, Ctrl toggles, Ctrl+Shift adds a span; Alt and Meta change nothing.
    click(picture(ids[4]), Qt::ShiftModifier);
    QSet<QString> span;
    for (int i = 1; i <= 4; ++i) {
        if (!desk().photos().value(ids[i]).error)
            span.insert(ids[i]);
    }
    EXPECT_EQ(view().marked(), span);
    EXPECT_EQ(view().selectionAnchor(), ids[1]);
    EXPECT_EQ(view().selectionCursor(), ids[4]);
    click(picture(ids[2]), Qt::ControlModifier);
    EXPECT_FALSE(view().marked().contains(ids[2]));
    EXPECT_EQ(view().selectionAnchor(), ids[2]);
    click(picture(ids[6]), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(view().marked().contains(ids[1]));
    EXPECT_TRUE(view().marked().contains(ids[6]));
    click(picture(ids[7]), Qt::AltModifier | Qt::MetaModifier);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[7] }));

    // The body selects, and a double click on it never zooms.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, body(ids[3]));
    settle();
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[3] }));
    EXPECT_FALSE(view().zoomPhoto());

    // A double click on a picture: the first click selects, the second opens the zoom on it.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, picture(ids[3]));
    settle();
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, ids[3]);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[3] }));
    view().setZoomPhoto(std::nullopt);
    settle();
}

TEST_F(GridMouseTest, AnUnreadablePictureTakesNoClick)
{
    openFlat();
    const QString &broken = Shoot::truncated; // unreadable
    ASSERT_TRUE(ids.contains(broken));
    view().setGalleryScrollTarget(broken);
    settle();
    mark({ ids[0] }, ids[0], ids[0]);
    click(picture(broken));
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[0] }));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, picture(broken));
    settle();
    EXPECT_FALSE(view().zoomPhoto());
}

TEST_F(GridMouseTest, EmptySpaceClearsTheSelectionCardsAndHeadersDoNot)
{
    openFlat();
    const GridLayoutResult &layout = grid()->gridLayout();
    ASSERT_GE(layout.columns, 2);
    const QRectF first = frame(ids[0]);
    const QRectF second = frame(ids[1]);
    const struct {
        const char *where;
        QPoint point;
        bool clears;
    } cases[] = {
        { "the left margin", at(QPointF(5, first.center().y())), true },
        { "the gap between two cards", at(QPointF((first.right() + second.left()) / 2, first.center().y())),
            true },
        { "a picture", picture(ids[0]), false },
        { "a card's body", body(ids[0]), false },
    };
    for (const auto &c : cases) {
        mark({ ids[2] }, ids[2], ids[2]);
        click(c.point);
        EXPECT_EQ(view().marked().isEmpty(), c.clears) << c.where;
        if (c.clears) {
            EXPECT_FALSE(view().selectionAnchor()) << c.where;
            EXPECT_FALSE(view().selectionCursor()) << c.where;
        }
    }

    // The margin below the last row.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    settle();
    mark({ ids[2] }, ids[2], ids[2]);
    click(grid()->viewport()->mapTo(
        &view(), QPoint(grid()->viewport()->width() / 2, grid()->viewport()->height() - 4)));
    EXPECT_TRUE(view().marked().isEmpty());

    // A section header, found once the marks are shown (the selection bar moves the grid).
    desk().setFilter(GalleryStatus::burst);
    settle();
    const QString burst = grid()->gallery().ids.first();
    mark({ burst }, burst, burst);
    const auto header = std::find_if(layout.items.cbegin(), layout.items.cend(),
        [](const GridItem &item) { return item.kind == GridItem::Kind::header; });
    ASSERT_NE(header, layout.items.cend());
    click(at(header->frame.topLeft() + QPointF(8, header->frame.height() / 2)));
    EXPECT_EQ(view().marked(), QSet<QString>({ burst }));
}

TEST_F(GridMouseTest, TheBandMarksTheCardsItMeets)
{
    openFlat();
    const QRectF first = frame(ids[0]);
    const QRectF second = frame(ids[1]);
    ASSERT_DOUBLE_EQ(first.top(), second.top());
    // Below the top of the first row, which the selection bar covers while photos are marked (the grid
    // keeps its cards where they were when the bar came).
    const QPointF margin(5, first.top() + 80);
    GalleryViewport &gallery = view().galleryViewport();

    // Five pixels are a click on empty space; six a band that meets no card.
    mark({ ids[3] }, ids[3], ids[3]);
    drag(at(margin), at(margin + QPointF(5, 0)));
    EXPECT_FALSE(bandWhileDragging);
    EXPECT_TRUE(view().marked().isEmpty());
    mark({ ids[3] }, ids[3], ids[4]);
    view().setSearchFocused(true);
    drag(at(margin), at(margin + QPointF(6, 0)));
    EXPECT_TRUE(bandWhileDragging);
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_FALSE(view().selectionAnchor());
    EXPECT_EQ(view().selectionCursor(), ids[4]);
    EXPECT_FALSE(view().searchFocused());

    // Ctrl at the release keeps the marks and anchors on the first of them in display order.
    mark({ ids[5], ids[3] }, ids[5], ids[5]);
    drag(at(margin), at(margin + QPointF(10, 10)), Qt::ControlModifier);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[3], ids[5] }));
    EXPECT_EQ(view().selectionAnchor(), ids[3]);

    // Into the second card: the first and second are met. A band that only touches the second card's
    // edge leaves it out. Shift plays no part.
    mark({ ids[5] }, ids[5], ids[5]);
    drag(at(margin), at(second.center()), Qt::ShiftModifier);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[0], ids[1] }));
    EXPECT_EQ(view().selectionAnchor(), ids[0]);
    EXPECT_EQ(view().selectionCursor(), ids[5]);
    drag(at(margin), at(QPointF(second.left() - 1, margin.y() + 30)));
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[0] }));
    drag(at(margin), at(second.center()), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[0], ids[1] }));

    // No band stays.
    EXPECT_FALSE(gallery.origin());
    EXPECT_FALSE(grid()->canvas()->selection());

    // From a card: no band, no change, even across other cards.
    mark({ ids[5] }, ids[5], ids[5]);
    drag(picture(ids[0]), at(second.center() + QPointF(0, 40)));
    EXPECT_FALSE(bandWhileDragging);
    EXPECT_EQ(view().marked(), QSet<QString>({ ids[5] }));
    EXPECT_FALSE(gallery.origin());
}

TEST_F(GridMouseTest, TheBandLeavesUnreadablePhotosOutAndStartsOnHeaders)
{
    openFlat();
    const QString &broken = Shoot::truncated; // unreadable
    ASSERT_TRUE(ids.contains(broken));
    view().setGalleryScrollTarget(broken);
    settle();
    const QRectF card = frame(broken);
    // From the gap left of the card (or the margin) over its whole row.
    const QPointF from(card.left() - 6, card.top() + 10);
    drag(at(from), at(card.bottomRight() - QPointF(4, 4)));
    EXPECT_TRUE(bandWhileDragging);
    EXPECT_FALSE(view().marked().contains(broken));

    desk().setFilter(GalleryStatus::burst);
    settle();
    const GridLayoutResult &layout = grid()->gridLayout();
    const auto header = std::find_if(layout.items.cbegin(), layout.items.cend(),
        [](const GridItem &item) { return item.kind == GridItem::Kind::header; });
    ASSERT_NE(header, layout.items.cend());
    const QString shown = grid()->gallery().ids.first();
    const QRectF target = frame(shown);
    drag(at(header->frame.topLeft() + QPointF(8, header->frame.height() / 2)), at(target.center()));
    EXPECT_TRUE(bandWhileDragging);
    EXPECT_TRUE(view().marked().contains(shown));
    EXPECT_EQ(view().selectionAnchor(), shown);
}

TEST_F(GridMouseTest, ASecondaryClickOffersTheGridsMenu)
{
    openFlat();
    const auto openMenu = [&] {
        QTest::mouseClick(window(), Qt::RightButton, {}, at(QPointF(5, frame(ids[0]).center().y())));
        settle();
        QMenu *shown = nullptr;
        for (QMenu *menu : grid()->findChildren<QMenu *>()) {
            if (menu->isVisible())
                shown = menu;
        }
        return shown;
    };
    const auto items = [](QMenu *menu) {
        QList<std::pair<QString, bool>> items;
        for (QAction *action : menu->actions())
            items.append({ action->text(), action->isEnabled() });
        return items;
    };

    QMenu *menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(items(menu),
        (QList<std::pair<QString, bool>> {
            { QStringLiteral("全选当前结果（Ctrl+A）"), true },
            { QStringLiteral("对比所选（Y）"), false },
            { QStringLiteral("取消选择"), false },
        }));
    menu->actions()[0]->trigger();
    menu->close();
    settle();
    QSet<QString> readable;
    for (const QString &id : ids) {
        if (!desk().photos().value(id).error)
            readable.insert(id);
    }
    EXPECT_EQ(view().marked(), readable);

    menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    EXPECT_TRUE(menu->actions()[2]->isEnabled());
    menu->actions()[1]->trigger();
    menu->close();
    settle();
    ASSERT_TRUE(view().comparison());
    view().setComparison(std::nullopt);
    settle();

    menu = openMenu();
    ASSERT_TRUE(menu);
    menu->actions()[2]->trigger();
    settle();
    EXPECT_TRUE(view().marked().isEmpty());
}

TEST_F(GridMouseTest, AChangedListBringsTheSelectionInLine)
{
    openDay();
    dismissGuide();
    desk().setFilter(GalleryStatus::keep);
    settle();
    const QList<QString> kept = grid()->gallery().ids;
    ASSERT_GE(kept.size(), 2);
    mark({ kept[0], kept[1] }, kept[1], kept[1]);
    view().galleryViewport().setOrigin(QPointF(3, 3));

    // Excluding a marked photo under the keep filter takes it out of the list.
    desk().choices({ kept[1] }, ManualChoice::exclude);
    settle();
    ASSERT_FALSE(grid()->gallery().ids.contains(kept[1]));
    EXPECT_EQ(view().marked(), QSet<QString>({ kept[0] }));
    EXPECT_FALSE(view().selectionAnchor());
    EXPECT_EQ(view().selectionCursor(), kept[1]);
    EXPECT_FALSE(view().galleryViewport().origin());
}

} // namespace
