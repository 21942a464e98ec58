#include "GalleryFixture.h"

#include "gallery/BatchNotice.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryPane.h"
#include "gallery/ReplacementFeedback.h"
#include "gallery/SelectionBar.h"
#include "shell/ActionButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The grid keeps still on the screen while the rows above it come and go, and the second press of a double
// click acts only where the first one landed. Clicks and keys come as the desktop delivers them to the
// window, with the event loop run between the presses of a double click, as on a desktop.
class GridStillTest : public GalleryTest {
protected:
    void openAll(const std::function<void()> &open)
    {
        open();
        view().setSawProjectGuide(true);
        view().setGuidePage(std::nullopt);
        desk().setFilter(GalleryStatus::all);
        settle();
        ids = grid()->gallery().ids;
    }
    QWindow *window() { return view().windowHandle(); }
    // Where a content point of the grid shows in the window now.
    QPoint at(const QPointF &content)
    {
        const QPointF shown = content - QPointF(0, grid()->visibleArea().top());
        return grid()->viewport()->mapTo(&view(), shown.toPoint());
    }
    QRectF frame(const QString &id) { return *grid()->cardFrame(id); }
    // Every card's place on the screen.
    QList<QRect> cardsOnScreen()
    {
        QList<QRect> places;
        for (const QString &id : std::as_const(ids))
            places.append(grid()->globalRect(frame(id)));
        return places;
    }
    // The readable photos of a row of the flat grid (0 the first).
    QList<QString> row(int n)
    {
        const int columns = grid()->gridLayout().columns;
        QList<QString> photos;
        for (int i = n * columns; i < std::min<int>((n + 1) * columns, int(ids.size())); ++i) {
            if (!desk().photos().value(ids[i]).error)
                photos.append(ids[i]);
        }
        return photos;
    }
    void scrollTo(int value)
    {
        grid()->verticalScrollBar()->setValue(value);
        settle();
        ASSERT_EQ(grid()->visibleArea().top(), value);
    }
    // A press and its release, as the window system reports them at `timestamp`.
    void press(QPoint where, int timestamp)
    {
        const QPointF global = window()->mapToGlobal(QPointF(where));
        qt_handleMouseEvent(window(), where, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
            Qt::NoModifier, timestamp);
        qt_handleMouseEvent(window(), where, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
            Qt::NoModifier, timestamp + 40);
    }
    // A double click at `first` then `second` (a few pixels apart at most), with the event loop run for
    // about 100 ms between the two presses, as a photographer's double click leaves it.
    void doubleClick(QPoint first, QPoint second)
    {
        int &time = QTest::lastMouseTimestamp;
        time += 1000;
        press(first, time);
        QTest::qWait(100);
        press(second, time + 130);
        time += 1000;
        settle();
    }
    void doubleClick(QPoint where) { doubleClick(where, where); }

    QList<QString> ids;
};

// With nothing selected, a double click near the top of a picture of the first row shown opens the zoom on
// that photo and changes no decision, at the top of the grid and scrolled down to a row: the selection bar
// the first click brings pushes the grid down, which keeps its cards where they were, and so covers the
// pictures' top strip when the second press comes. A second-row picture, which the bar does not reach,
// opens too.
TEST_F(GridStillTest, ADoubleClickNearAPicturesTopOpensTheZoom)
{
    openAll([this] { openDay(); });
    const int rowTwoTop = int(frame(row(1).first()).top());
    const struct {
        int scrolled;
        int row;
        QList<int> depths; // below the picture's top
    } cases[] = {
        { 0, 0, { 8, 20, 32 } },
        { rowTwoTop - 4, 1, { 8, 20, 32 } },
        { 0, 1, { 15 } },
    };
    for (const auto &shown : cases) {
        for (const QString &photo : row(shown.row)) {
            for (const int depth : shown.depths) {
                SCOPED_TRACE(testing::Message() << "scrolled " << shown.scrolled << ", "
                                                << photo.toStdString() << ", " << depth << " px");
                view().clearSelection();
                settle();
                scrollTo(shown.scrolled);
                const QRectF card = frame(photo);
                const std::map<QString, ManualChoice> decisions = desk().job()->decisions;

                doubleClick(at(QPointF(card.center().x(), card.top() + depth)));
                ASSERT_TRUE(view().zoomPhoto());
                EXPECT_EQ(view().zoomPhoto()->path, photo);
                EXPECT_EQ(desk().job()->decisions, decisions);
                EXPECT_EQ(view().marked(), QSet<QString>({ photo }));
                view().setZoomPhoto(std::nullopt);
                settle();
            }
        }
    }
}

// Scrolled by less than the selection bar's height, "p" on the only marked photo keeps it and hides the bar,
// and no card moves on the screen: the grid takes the bar's height as empty space above its first row,
// until the photographer scrolls.
TEST_F(GridStillTest, KeepingTheOnlyMarkedPhotoHidesTheBarAndNoCardMoves)
{
    openAll([this] { openDay(); });
    const QString photo = row(1).first();
    view().setMarked({ photo });
    settle();
    SelectionBar *bar = pane()->selectionBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->height(), 12);
    scrollTo(12);
    const QList<QRect> before = cardsOnScreen();

    QTest::keyClick(window(), Qt::Key_P, Qt::NoModifier);
    settle();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(desk().job()->decisions.at(photo), ManualChoice::keep);
    EXPECT_EQ(cardsOnScreen(), before);
    EXPECT_LT(grid()->visibleArea().top(), 0);

    // The photographer's next scroll drops the space.
    QTest::keyClick(window(), Qt::Key_PageDown);
    settle();
    EXPECT_GE(grid()->visibleArea().top(), 0);
    QTest::keyClick(window(), Qt::Key_Home);
    settle();
    EXPECT_EQ(grid()->visibleArea().top(), 0);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), 0);
}

// Every row above the grid, appearing or hiding, leaves the cards where they are: at the top, scrolled by
// less than the row, scrolled further, and over a list too short to scroll.
TEST_F(GridStillTest, RowsAboveTheGridComeAndGoWhileTheCardsStayPut)
{
    const QString one = QStringLiteral("IMG_0001.JPG");
    const QString two = QStringLiteral("IMG_0002.JPG");
    const struct {
        const char *row;
        std::function<void()> show;
        std::function<void()> hide;
    } rows[] = {
        { "selection bar", [&] { view().setMarked({ one }); }, [this] { view().clearSelection(); } },
        { "batch notice", [this] { view().setBatchNotice(QStringLiteral("已批量保留 2 张")); },
            [this] {
                view().setBatchNotice(std::nullopt);
                QTRY_VERIFY(!pane()->batchNotice()->isVisible());
            } },
        { "replacement notice",
            [&] {
                desk().choices({ two }, ManualChoice::exclude);
                desk().replace(one, two, QList<QString> { one, two });
            },
            [this] { desk().undoReviewEdit(); } },
    };
    for (const int count : { 40, 3 }) {
        openAll([&] { openJob(handJob(count)); });
        for (const int scrolled : { 0, 8, 300 }) {
            if (count == 3 && scrolled > 0)
                continue;
            for (const auto &row : rows) {
                SCOPED_TRACE(
                    testing::Message() << row.row << ", " << count << " photos, scrolled " << scrolled);
                scrollTo(scrolled);
                const QList<QRect> before = cardsOnScreen();
                row.show();
                settle();
                EXPECT_EQ(cardsOnScreen(), before) << "shown";
                row.hide();
                settle();
                EXPECT_EQ(cardsOnScreen(), before) << "hidden";
            }
        }
    }
}

// The second press of a double click acts only on what the first press hit. It lands on the selection bar
// the first click brought, over the picture: the picture opens, and the bar's button under the pointer does
// nothing. It lands beside the picture, under the bar or on the grid: nothing happens, neither a control's
// action nor a change of the selection.
TEST_F(GridStillTest, ASecondPressActsOnlyWhereTheFirstLanded)
{
    openAll([this] { openDay(); });
    const QString first = *std::find_if(
        ids.cbegin(), ids.cend(), [this](const QString &id) { return !desk().photos().value(id).error; });
    const QRectF card = frame(first);

    // Where the selection bar's "保留所选" stands once a photo is marked: over the first row's pictures.
    view().setMarked({ first });
    settle();
    const auto *keep = pane()->selectionBar()->findChild<ActionButton *>(QStringLiteral("selection-keep"));
    ASSERT_TRUE(keep && keep->isVisible());
    const QRect keepRect(keep->mapTo(&view(), QPoint(0, 0)), keep->size());
    view().clearSelection();
    settle();
    // A point of the button's place over a picture, away from the picture's own button at its top right.
    std::optional<QPoint> keepAt;
    QString under;
    for (int x = keepRect.left() + 4; x < keepRect.right() - 4 && !keepAt; ++x) {
        const QPoint point(x, keepRect.center().y());
        for (const QString &id : std::as_const(ids)) {
            const QRect shown = grid()->globalRect(frame(id));
            const QPoint global = view().mapToGlobal(point);
            if (shown.contains(global) && global.x() < shown.right() - 40
                && !desk().photos().value(id).error) {
                keepAt = point;
                under = id;
            }
        }
    }
    ASSERT_TRUE(keepAt) << "a picture lies under the button's place";
    const std::map<QString, ManualChoice> decisions = desk().job()->decisions;
    doubleClick(*keepAt);
    EXPECT_EQ(desk().job()->decisions, decisions);
    EXPECT_EQ(view().marked(), QSet<QString>({ under }));
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, under);
    view().setZoomPhoto(std::nullopt);

    // From the picture's right edge into the gap beside it, under the bar and below it: the selection stays.
    for (const int depth : { 20, 60 }) {
        SCOPED_TRACE(depth);
        view().clearSelection();
        settle();
        scrollTo(0);
        const QPoint edge = at(QPointF(card.right() - 2, card.top() + depth));
        doubleClick(edge, edge + QPoint(4, 0));
        EXPECT_EQ(view().marked(), QSet<QString>({ first }));
        EXPECT_FALSE(view().zoomPhoto());
    }
}

} // namespace
