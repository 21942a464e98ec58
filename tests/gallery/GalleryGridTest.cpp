/*
 * Drives the gallery grid through the desk (status, filters, search) and the view (card width,
 * marks, scroll target), then checks what the grid lays out, creates, paints and tells assistive
 * technology. Each test opens a job, changes that state and runs settle() before it reads the
 * grid, because the grid takes changes in later and together, not inside the setters. Expected
 * columns and frames are computed from the grid's own size and layout, so the checks don't depend
 * on one window size.
 */
#include "GalleryFixture.h"

#include "gallery/CardLook.h"
#include "gallery/EmptyState.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryPane.h"
#include "gallery/PhotoCard.h"
#include "imaging/GalleryViewport.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QAccessible>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using GridGalleryTest = GalleryTest;

// Joins the ids section by section, in the order shown, so the result can be compared with the
// desk's list. It covers the whole gallery, including photos whose cards are not created yet.
QList<QString> cardIDs(const GalleryGrid &grid)
{
    QList<QString> ids;
    for (const GridSection &section : grid.sections())
        ids += section.ids;
    return ids;
}

TEST_F(GridGalleryTest, TheGridShowsTheGalleryFlatOrInSections)
{
    openDay();
    GalleryGrid *shown = grid();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->isVisible());

    desk().setFilter(GalleryStatus::all);
    settle();
    ASSERT_EQ(shown->sections().size(), 1);
    EXPECT_EQ(shown->sections()[0].kind, GridSection::Kind::flat);
    EXPECT_EQ(cardIDs(*shown), desk().galleryIDs());
    // This reference is read again after the switch to the burst filter, where its columns must
    // match the burst card width, so it has to follow the grid's current layout.
    const GridLayoutResult &layout = shown->gridLayout();
    EXPECT_EQ(layout.columns, GridLayout::columns(shown->viewport()->width(), view().thumbnailWidth()));
    // 22 is the same left inset the pane's rows have, so cards line up with the header above them.
    EXPECT_EQ(layout.items[0].frame.topLeft(), QPointF(22, 0));

    // The burst filter: the capture scenes that hold a burst, the burst cards narrower.
    desk().setFilter(GalleryStatus::burst);
    settle();
    ASSERT_FALSE(shown->sections().isEmpty());
    for (const GridSection &section : shown->sections()) {
        EXPECT_EQ(section.kind, GridSection::Kind::scene);
        EXPECT_TRUE(section.inBurst);
        EXPECT_TRUE(section.header->identifier.startsWith(u"capture-scene-"));
    }
    EXPECT_TRUE(cardIDs(*shown).contains(Shoot::morningBurst[3]));
    // The morning: its burst of four shown of the scene's seven frames, in the camera's clock.
    const auto morning = std::find_if(shown->sections().cbegin(), shown->sections().cend(),
        [](const GridSection &section) { return section.ids.contains(Shoot::morningBurst[0]); });
    // Stops here if no section holds the burst, since the lines below dereference the iterator.
    ASSERT_NE(morning, shown->sections().cend());
    // The section lists only the burst's four frames, while its header also gives the size of the
    // whole scene, seven.
    EXPECT_EQ(morning->ids, Shoot::morningBurst);
    EXPECT_EQ(morning->header->texts[1].text, QStringLiteral("10:00–10:01"));
    EXPECT_EQ(morning->header->texts[2].text, QStringLiteral("4 张连拍 · 场景共 7 张"));
    EXPECT_TRUE(std::any_of(desk().shootingScenes.cbegin(), desk().shootingScenes.cend(),
        [](const CaptureScene &scene) { return scene.photoIDs == Shoot::evening; }))
        << "the evening is a scene of its own, an hour later";
    EXPECT_EQ(layout.columns, GridLayout::columns(shown->viewport()->width(), view().burstThumbnailWidth()));

    // A slider step lays the grid out anew.
    const int columns = shown->gridLayout().columns;
    // Wider cards must leave fewer columns. The old count was copied as a number before this call,
    // so the new layout can't change it.
    view().setBurstThumbnailWidth(335);
    settle();
    EXPECT_LT(shown->gridLayout().columns, columns);
}

// Filters that leave no photo show what is in force, and clearing them brings the grid back under the
// same status.
TEST_F(GridGalleryTest, FiltersThatLeaveNothingShowTheirConditionsAndClearThem)
{
    // All twelve frames are kept, so the keep status alone would list them all; it is the colour
    // and star filters that empty the list.
    openJob(handJob(12));
    desk().setFilter(GalleryStatus::keep);
    desk().setColorFilter(FinderColor::red);
    desk().setMinimumRating(3);
    settle();
    EmptyState *empty = pane()->emptyState();
    ASSERT_TRUE(empty->isVisible());
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_EQ(empty->texts().heading, QStringLiteral("没有照片符合当前筛选条件"));
    // Only the colour and the stars are named as conditions. The status is left out, in line with
    // the clear button not touching it.
    EXPECT_EQ(empty->texts().conditions, QStringLiteral("当前条件：红色 · 3 星及以上"));

    QTest::mouseClick(empty->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk().filter(), GalleryStatus::keep);
    EXPECT_FALSE(desk().colorFilter());
    EXPECT_EQ(desk().minimumRating(), 0);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_EQ(grid()->gallery().ids.size(), 12);
}

// Cards exist only for a band around the view, and the scheduler gets exactly their frames. The
// same check runs at the top, in the middle and at the end, because cards must also be dropped and
// made anew while scrolling.
TEST_F(GridGalleryTest, OnlyCardsNearTheViewAreCreatedAndTheirFramesGoToTheScheduler)
{
    openJob(handJob(900));
    GalleryGrid *shown = grid();
    ASSERT_TRUE(shown);
    ASSERT_EQ(cardIDs(*shown).size(), 900);
    const GalleryViewport &gallery = view().galleryViewport();

    // An ASSERT that fails in here leaves only the lambda; the test then goes on to the next
    // position, so `where` tells which one failed.
    const auto check = [&](const char *where) {
        const QRectF visible = shown->visibleArea();
        // The band adds half a view height above and below. A view 800 high showing 1000 to 1800
        // gives a band from 600 to 2200.
        const QRectF created = visible.adjusted(0, -visible.height() / 2, 0, visible.height() / 2);
        ASSERT_FALSE(shown->createdIDs().isEmpty()) << where;
        // Equal sizes here, together with the lookup of each created id below, mean the scheduler
        // holds no frame left over from cards already dropped.
        EXPECT_EQ(gallery.frames().size(), shown->createdIDs().size()) << where;
        for (const QString &id : shown->createdIDs()) {
            ASSERT_TRUE(gallery.frames().contains(id)) << where;
            EXPECT_EQ(gallery.frames().value(id), *shown->cardFrame(id)) << where;
            EXPECT_TRUE(gallery.frames().value(id).intersects(created)) << where;
        }
        // Every card meeting the band is created, and no other.
        qsizetype meeting = 0;
        // Counts from the full layout, independently of the created cards, so a missing card is
        // found as well as a surplus one. Items that are not cards are skipped.
        for (const GridItem &item : shown->gridLayout().items)
            meeting += item.kind == GridItem::Kind::card && item.frame.intersects(created);
        EXPECT_EQ(shown->createdIDs().size(), meeting) << where;
        EXPECT_LT(meeting, 900 / 4) << where;
        // The scheduler is told the plain visible area, not the wider band.
        EXPECT_EQ(gallery.viewport(), visible) << where;
    };
    check("at the top");
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum() / 2);
    settle();
    check("in the middle");
    EXPECT_FALSE(shown->createdIDs().contains(QStringLiteral("IMG_0001.JPG")));
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    settle();
    check("at the end");
    EXPECT_TRUE(shown->createdIDs().contains(QStringLiteral("IMG_0900.JPG")));
}

TEST_F(GridGalleryTest, ANewStatusTopicOrColourFilterStartsAtTheTop)
{
    // Every frame gets the colour and the stars, and all names contain IMG and JPG, so these
    // filters still list all 600. The scroll range then stays the same, and a moved bar can only
    // come from the grid's own decision.
    WeddingJob job = handJob(600);
    // Both maps are optional and must be given a value before the loop dereferences them.
    job.finderColors = std::map<QString, FinderColor>();
    job.ratings = std::map<QString, int>();
    for (const Photo &photo : job.photos) {
        (*job.finderColors)[photo.path] = FinderColor::red;
        (*job.ratings)[photo.path] = 2;
    }
    openJob(job);
    QScrollBar *bar = grid()->verticalScrollBar();
    struct Case {
        const char *name;
        std::function<void()> change;
        bool top;
    };
    // The rows run in order on one desk and nothing in the loop clears a filter. The keep row
    // comes before the last one, so the change to all is a real change of status.
    const QList<Case> cases {
        { "stars", [&] { desk().setMinimumRating(1); }, false },
        { "search", [&] { desk().setQuery(QStringLiteral("IMG")); }, false },
        { "the status sent again", [&] { desk().setFilter(GalleryStatus::keep); }, false },
        { "format", [&] { desk().setFileFormatFilter(QStringLiteral("JPG")); }, false },
        { "colour", [&] { desk().setColorFilter(FinderColor::red); }, true },
        { "topic", [&] { desk().setTopic(Topic::untagged); }, true },
        { "status", [&] { desk().setFilter(GalleryStatus::all); }, true },
    };
    for (const Case &row : cases) {
        bar->setValue(bar->maximum() / 2);
        settle();
        // From a bar already at 0, the rows that expect the top would pass without proving
        // anything.
        ASSERT_GT(bar->value(), 0) << row.name;
        const int before = bar->value();
        row.change();
        settle();
        EXPECT_EQ(bar->value(), row.top ? 0 : before) << row.name;
    }
}

// The target is a single request: the grid empties it once handled, whether or not the photo was
// found.
TEST_F(GridGalleryTest, TheScrollTargetComesToTheMiddleThenGoes)
{
    openJob(handJob(600));
    GalleryGrid *shown = grid();
    const QString far = QStringLiteral("IMG_0400.JPG");
    view().setGalleryScrollTarget(far);
    settle();
    EXPECT_EQ(view().galleryScrollTarget(), std::nullopt);
    // The scroll bar holds whole pixels while card frames are fractional, so the centres may
    // differ by up to one pixel.
    EXPECT_NEAR(shown->visibleArea().center().y(), shown->cardFrame(far)->center().y(), 1);
    EXPECT_TRUE(shown->createdIDs().contains(far));

    const int value = shown->verticalScrollBar()->value();
    view().setGalleryScrollTarget(QStringLiteral("no-such-photo.jpg"));
    settle();
    EXPECT_EQ(view().galleryScrollTarget(), std::nullopt) << "cleared all the same";
    EXPECT_EQ(shown->verticalScrollBar()->value(), value) << "and nothing scrolled";

    // The first card can't come to the middle: the grid stops at its top.
    view().setGalleryScrollTarget(QStringLiteral("IMG_0001.JPG"));
    settle();
    // Centring the first card would need a negative scroll value, which the bar's range doesn't
    // allow.
    EXPECT_EQ(shown->verticalScrollBar()->value(), 0);
}

// Two costs are watched: how often the gallery is read, by the grid's signal and the desk's query
// counter, and which pixels are repainted when only marks change.
TEST_F(GridGalleryTest, ABurstOfChangesIsReadOnceAndMarksRepaintOnlyTheirCards)
{
    openJob(handJob(60));
    GalleryGrid *shown = grid();
    QSignalSpy reads(shown, &GalleryGrid::refreshed);
    const int queries = desk().galleryQueries;
    // These calls touch the desk and the view in one go without returning to the event loop;
    // together they may cost one read.
    desk().clearGalleryFilters();
    desk().setFilter(GalleryStatus::all);
    desk().setMinimumRating(0);
    view().setThumbnailWidth(240);
    EXPECT_EQ(reads.size(), 0) << "nothing is read while the burst goes on";
    settle();
    EXPECT_EQ(reads.size(), 1);
    EXPECT_EQ(desk().galleryQueries, queries + 1);

    // A photo out of view marked first: the selection bar is shown already, so the grid keeps its place.
    view().setMarked({ QStringLiteral("IMG_0060.JPG") });
    settle();
    // Made only after the layout has settled, so painting caused by the selection bar's arrival is
    // not recorded.
    PaintRecorder recorder(shown->viewport());
    const QString first = QStringLiteral("IMG_0001.JPG");
    const QString fifth = QStringLiteral("IMG_0005.JPG");
    view().setMarked({ first, fifth });
    settle();
    EXPECT_EQ(reads.size(), 1) << "marks alone read nothing";
    // Where the cards show: the bar's coming moved the content with the grid.
    const QPointF top(0, shown->visibleArea().top());
    // Card frames are in content coordinates, so the scrolled distance is taken off: a card at 300
    // under a view starting at 40 shows at 260. Each rectangle is rounded out to whole pixels and
    // widened by one, then cut to the viewport, as nothing outside it can be painted.
    const QRegion cards
        = QRegion(shown->cardFrame(first)->translated(-top).toAlignedRect().adjusted(-1, -1, 1, 1))
              .united(shown->cardFrame(fifth)->translated(-top).toAlignedRect().adjusted(-1, -1, 1, 1))
              .intersected(shown->viewport()->rect());
    // An empty recording would pass the "nothing else" check by itself.
    ASSERT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(cards.subtracted(recorder.painted).isEmpty()) << "both cards painted";
    EXPECT_TRUE(recorder.painted.subtracted(cards).isEmpty()) << "and nothing else";

    // The recorder keeps adding to its region, so it is emptied before the next change.
    recorder.painted = QRegion();
    // The fifth card stays marked, so only the first one changes and painting must stay within it.
    view().setMarked({ fifth });
    settle();
    EXPECT_TRUE(
        recorder.painted
            .subtracted(shown->cardFrame(first)->translated(-top).toAlignedRect().adjusted(-1, -1, 1, 1))
            .isEmpty());
}

TEST_F(GridGalleryTest, CardsTellTheirStatusSelectionAndPicture)
{
    const WeddingJob job = openDay();
    const Photo &pair = *std::find_if(
        job.photos.cbegin(), job.photos.cend(), [](const Photo &p) { return p.path == Shoot::rawPair; });
    const Photo &broken = *std::find_if(
        job.photos.cbegin(), job.photos.cend(), [](const Photo &p) { return p.path == Shoot::truncated; });
    view().setMarked({ pair.path, broken.path });
    settle();

    // The last argument is false for a card in the flat list and true for one in sections, which
    // alone fills the burst status.
    PhotoCardLook look = cardLook(view(), pair, false);
    EXPECT_EQ(look.formatLabel, QStringLiteral("JPG + DNG"));
    EXPECT_TRUE(look.selected);
    EXPECT_EQ(look.picture, PhotoCardLook::Picture::waiting);
    EXPECT_EQ(look.burstStatus, std::nullopt);
    EXPECT_EQ(cardLook(view(), pair, true).burstStatus, look.status)
        << "in sections the badge tells the status";

    // This photo was marked above together with the pair, so the unselected look comes from its
    // being unreadable and not from a missing mark.
    const PhotoCardLook unreadable = cardLook(view(), broken, false);
    EXPECT_EQ(unreadable.picture, PhotoCardLook::Picture::placeholder);
    EXPECT_FALSE(unreadable.selected) << "a photo that can't be shown is drawn unselected";
    EXPECT_TRUE(unreadable.unreadable);

    // A photo the workspace lists no status for shows as excluded.
    desk().statusByID.remove(pair.path);
    // No settle() is needed: the look is worked out from the desk's current state at each call.
    EXPECT_EQ(cardLook(view(), pair, false).status, GalleryStatus::exclude);
    EXPECT_EQ(PhotoCard::statusColor(GalleryStatus::exclude), Colors::coral());
}

// Assistive technology finds the created headers with their identifiers, the headers' menu buttons and
// the cards, named and with their selected state.
TEST_F(GridGalleryTest, HeadersMenusAndCardsAreAccessibleChildren)
{
    openDay();
    desk().setFilter(GalleryStatus::burst);
    // Marks the second frame of both bursts. Their display names are the same, so two selected
    // cards named burst-2.jpg are expected below.
    view().setMarked({ Shoot::morningBurst[1], Shoot::burst[1] });
    settle();
    QAccessibleInterface *gridItem = QAccessible::queryAccessibleInterface(grid());
    ASSERT_TRUE(gridItem);
    EXPECT_EQ(gridItem->text(QAccessible::Name), QStringLiteral("照片网格"));
    QHash<QString, QAccessibleInterface *> byIdentifier;
    // Names repeat, for menu buttons as well as cards, so this hash keeps several children under
    // one name.
    QMultiHash<QString, QAccessibleInterface *> byName;
    for (int i = 0; i < gridItem->childCount(); ++i) {
        QAccessibleInterface *child = gridItem->child(i);
        ASSERT_TRUE(child);
        // The index and the child must lead back to each other, as assistive technology walks the
        // tree both ways.
        EXPECT_EQ(gridItem->indexOfChild(child), i);
        // Children without an identifier are left out, or they would replace one another under the
        // empty key.
        if (!child->text(QAccessible::UserText).isEmpty())
            byIdentifier.insert(child->text(QAccessible::UserText), child);
        byName.insert(child->text(QAccessible::Name), child);
    }
    const QList<GridSection> &sections = grid()->sections();
    ASSERT_FALSE(sections.isEmpty());
    for (const GridSection &section : sections) {
        // A header that isn't among the children comes back as null and is caught by the next
        // line.
        QAccessibleInterface *header = byIdentifier.value(section.header->identifier);
        ASSERT_TRUE(header) << section.header->identifier.toStdString();
        EXPECT_EQ(header->role(), QAccessible::Heading);
        EXPECT_TRUE(header->text(QAccessible::Name).startsWith(u"场景 "));
        EXPECT_FALSE(header->rect().isEmpty());
    }
    QAccessibleInterface *menu = byName.value(QStringLiteral("场景操作"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->role(), QAccessible::ButtonMenu);
    // Cards are named by their photos' display names (the day and the review shoot share these).
    ASSERT_EQ(byName.values(QStringLiteral("burst-2.jpg")).size(), 2);
    for (QAccessibleInterface *card : byName.values(QStringLiteral("burst-2.jpg"))) {
        EXPECT_EQ(card->role(), QAccessible::ListItem);
        EXPECT_TRUE(card->state().selectable);
        EXPECT_TRUE(card->state().selected);
    }
    // The count is checked first, since a loop over no cards would pass. These neighbours were not
    // marked and show that selection is told card by card.
    ASSERT_EQ(byName.values(QStringLiteral("burst-3.jpg")).size(), 2);
    for (QAccessibleInterface *card : byName.values(QStringLiteral("burst-3.jpg")))
        EXPECT_FALSE(card->state().selected);

    // The similar groups answer with theirs.
    desk().setFilter(GalleryStatus::similar);
    settle();
    // The identifiers are looked for only when the shoot yields similar groups. The children are
    // asked for afresh, as the hashes above were filled under the burst filter.
    if (!grid()->sections().isEmpty()) {
        bool found = false;
        for (int i = 0; i < gridItem->childCount(); ++i)
            found = found || gridItem->child(i)->text(QAccessible::UserText) == u"burst-group-1";
        EXPECT_TRUE(found);
    }
}

} // namespace
