/*
 * Sends key presses to the window and checks which ones the photo grid takes and what they change
 * in the view, the desk and the open job. A filter on the window counts the presses that get past
 * the grid, and press() turns that count into a yes or no, so a key can be checked both for being
 * taken and for its effect. Open views and the guide make the grid refuse keys, so a test closes
 * what a key opened before it sends the next one.
 */
#include "GalleryFixture.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GalleryKeys.h"
#include "gallery/GalleryPane.h"
#include "model/PhotoStatus.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "pages/StatusButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Counts the presses that got past the grid's keys to the window's widgets.
class PassedKeys : public QObject {
public:
    int count = 0;

protected:
    // Returning false lets the event go on, so counting changes nothing about its delivery.
    // Filters on the application run before those on a single object, so a press consumed there
    // never arrives here.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The shortcut override before a press and the release after it are other event types and
        // are not counted.
        if (event->type() == QEvent::KeyPress)
            ++count;
        return false;
    }
};

// The grid's keys as the desktop delivers them to the window (shortcut override, then the press), so the
// pane's input watcher sees them before any widget or shortcut.
class GridKeysTest : public GalleryTest {
protected:
    // The order matters: the guide is closed because the grid refuses keys while it is open, and
    // the filter is set to all and settled before the ids are read, so that `ids` holds the order
    // the grid shows. The list is a snapshot; a test that changes the filter later must not take
    // it for the current one.
    void SetUp() override
    {
        GalleryTest::SetUp();
        openDay();
        view().setSawProjectGuide(true);
        view().setGuidePage(std::nullopt);
        desk().setFilter(GalleryStatus::all);
        settle();
        ids = grid()->gallery().ids;
        first = ids[0];
        view().windowHandle()->installEventFilter(&passed);
        // A key the grid leaves goes to the widget with focus: the grid itself, not a button it would press.
        grid()->setFocus();
    }

    // Presses and releases `key` with `modifiers` held (text: what the press types); true when the grid
    // took it.
    bool press(
        Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {}, bool repeat = false)
    {
        // Reset for each key, so that the answer is about this press alone and not about one an
        // earlier call let through.
        passed.count = 0;
        QTest::simulateEvent(view().windowHandle(), true, key, modifiers, text, repeat);
        QTest::simulateEvent(view().windowHandle(), false, key, modifiers, text, repeat);
        settle();
        return passed.count == 0;
    }
    // Puts the selection into a known state without any key. The anchor is set only when exactly
    // one photo is marked: { first } anchors on first, while { first, ids[1] } and the empty set
    // leave no anchor. The cursor is always dropped, so an earlier step can't decide where the
    // next arrow key starts.
    void mark(const QSet<QString> &marked)
    {
        view().setMarked(marked);
        view().setSelectionAnchor(marked.size() == 1 ? std::optional(*marked.cbegin()) : std::nullopt);
        view().setSelectionCursor(std::nullopt);
    }
    int stars(const QString &id) { return rating(*desk().job(), id); }
    // Gives nullopt both when the job holds no colours at all and when it holds some but none for
    // this photo.
    std::optional<FinderColor> colour(const QString &id)
    {
        const auto &colours = desk().job()->finderColors;
        if (!colours || !colours->contains(id))
            return std::nullopt;
        return colours->at(id);
    }

    PassedKeys passed;
    QList<QString> ids;
    QString first;
};

TEST_F(GridKeysTest, EveryKeyIsLeftAloneWhileASheetOrTheGuideIsOpen)
{
    // Each entry opens its view with true and closes it with false; `what` names the entry when a
    // check fails.
    const struct {
        const char *what;
        std::function<void(bool open)> set;
    } guards[] = {
        { "zoom",
            [&](bool open) {
                view().setZoomPhoto(open ? std::optional(desk().photos().value(first)) : std::nullopt);
            } },
        { "comparison",
            [&](bool open) {
                view().setComparison(open ? std::optional(PhotoComparison(first)) : std::nullopt);
            } },
        { "rename",
            [&](bool open) {
                view().setRenamingPhoto(open ? std::optional(desk().photos().value(first)) : std::nullopt);
            } },
        { "export",
            [&](bool open) {
                view().setExportRequest(open ? std::optional(DeliveryExportRequest()) : std::nullopt);
            } },
        { "guide",
            [&](bool open) {
                view().setGuidePage(open ? std::optional(FirstGuidePage::project) : std::nullopt);
            } },
        { "rescreen", [&](bool open) { desk().setEditingRules(open); } },
    };
    // Handed straight to galleryKey instead of the window, so a refusal comes from that function's
    // own look at the view and the desk, not from where focus or event delivery sent the key.
    const QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    for (const auto &guard : guards) {
        // One marked photo makes a wrongly taken Ctrl+A visible: it would mark more than this one,
        // as the last press of the test does.
        mark({ first });
        guard.set(true);
        settle();
        EXPECT_FALSE(galleryKey(view(), ids, selectAll)) << guard.what;
        EXPECT_EQ(view().marked(), QSet<QString>({ first })) << guard.what;
        // Closed before the next round; otherwise a refusal there could be due to this view
        // instead of the one under test.
        guard.set(false);
        settle();
    }
    // The guide is part of the window: its keys reach the window, not the grid.
    view().setGuidePage(FirstGuidePage::project);
    settle();
    EXPECT_FALSE(press(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
    EXPECT_EQ(view().marked(), QSet<QString>({ first }));
    view().setGuidePage(std::nullopt);
    settle();
    EXPECT_TRUE(press(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
    EXPECT_GT(view().marked().size(), 1);
}

TEST_F(GridKeysTest, ArrowsStepAndCommandKeysActWithNothingMarked)
{
    // With no cursor to step from, Right starts at the first photo; further down, Left starts at
    // the last.
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(view().marked(), QSet<QString>({ first }));
    EXPECT_EQ(view().selectionCursor(), first);
    // Shift extends the marks from the anchor, which stays on the first photo while the span grows
    // to the second.
    EXPECT_TRUE(press(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(view().marked(), QSet<QString>({ first, ids[1] }));
    EXPECT_EQ(view().selectionAnchor(), first);
    EXPECT_TRUE(press(Qt::Key_Escape, {}, QStringLiteral("\x1b")));
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_FALSE(press(Qt::Key_Escape, {}, QStringLiteral("\x1b"))); // nothing marked: not the grid's
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(view().selectionCursor(), ids.last());

    // Ctrl+D is taken and leaves nothing marked, whatever the arrow before it marked.
    EXPECT_TRUE(press(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04")));
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_TRUE(press(Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06")));
    EXPECT_TRUE(view().searchFocused());
    // The search field now has the keyboard and takes the keys that follow; give it back to the grid.
    view().setSearchFocused(false);

    // Meta is the control key: never the grid's.
    mark({ first });
    EXPECT_FALSE(press(Qt::Key_Right, Qt::MetaModifier));
    EXPECT_FALSE(press(Qt::Key_P, Qt::MetaModifier, QStringLiteral("p")));
    EXPECT_FALSE(press(Qt::Key_Meta, Qt::MetaModifier));
    EXPECT_EQ(view().marked(), QSet<QString>({ first }));
    // The marks alone would not show a P that got through, so the job's decisions are checked as
    // well.
    EXPECT_FALSE(desk().job()->decisions.contains(first));

    // "f", even with Caps Lock, puts the window into full screen and back.
    EXPECT_TRUE(press(Qt::Key_F, {}, QStringLiteral("F")));
    EXPECT_TRUE(view().windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(press(Qt::Key_F, {}, QStringLiteral("f")));
    EXPECT_FALSE(view().windowState().testFlag(Qt::WindowFullScreen));
}

TEST_F(GridKeysTest, RatingsColoursAndDecisionsGoToTheMarkedPhotos)
{
    mark({ first, ids[1] });
    EXPECT_TRUE(press(Qt::Key_3, {}, QStringLiteral("3")));
    EXPECT_EQ(stars(first), 3);
    EXPECT_EQ(stars(ids[1]), 3);
    // Digits above 5 are no ratings and must go on to the window. The typed text is built from the
    // key's distance to Key_0: Key_7 is 7 away and gives "7".
    for (Qt::Key digit : { Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9 })
        EXPECT_FALSE(press(digit, {}, QString(QChar(u'0' + (digit - Qt::Key_0))))) << digit;
    EXPECT_EQ(stars(first), 3);
    // The keypad modifier must not make a digit a different key. Zero takes the rating away, which
    // reads back as 0 stars.
    EXPECT_TRUE(press(Qt::Key_0, Qt::KeypadModifier, QStringLiteral("0")));
    EXPECT_EQ(stars(first), 0);

    // With Alt held the digits set colours instead of stars: 3 gives yellow, 8 is refused and
    // leaves yellow in place, and 0 removes the colour from both marked photos.
    EXPECT_TRUE(press(Qt::Key_3, Qt::AltModifier, QStringLiteral("3")));
    EXPECT_EQ(colour(first), FinderColor::yellow);
    EXPECT_FALSE(press(Qt::Key_8, Qt::AltModifier, QStringLiteral("8")));
    EXPECT_EQ(colour(first), FinderColor::yellow);
    EXPECT_TRUE(press(Qt::Key_0, Qt::AltModifier, QStringLiteral("0")));
    EXPECT_EQ(colour(first), std::nullopt);
    EXPECT_EQ(colour(ids[1]), std::nullopt);

    EXPECT_TRUE(press(Qt::Key_X, {}, QStringLiteral("x")));
    EXPECT_EQ(desk().job()->decisions.at(first), ManualChoice::exclude);
    EXPECT_TRUE(view().marked().isEmpty()); // decided photos leave the selection
    EXPECT_TRUE(view().batchNotice());
    // Undo removes the entry from the decisions instead of storing an opposite choice. It does not
    // mark the photos again, which the refusals below rely on.
    EXPECT_TRUE(press(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")));
    EXPECT_FALSE(desk().job()->decisions.contains(first));

    // With nothing marked, Alt and the marked photos' keys are not the grid's.
    EXPECT_FALSE(press(Qt::Key_1, Qt::AltModifier, QStringLiteral("1")));
    EXPECT_FALSE(press(Qt::Key_3, {}, QStringLiteral("3")));
    EXPECT_FALSE(press(Qt::Key_P, {}, QStringLiteral("p")));
    EXPECT_FALSE(press(Qt::Key_Space, {}, QStringLiteral(" ")));
    EXPECT_EQ(stars(first), 0);
    EXPECT_EQ(colour(first), std::nullopt);

    // Typing into a text field never reaches the grid.
    mark({ first });
    auto *field = new QLineEdit(pane());
    field->show();
    field->setFocus();
    settle();
    EXPECT_FALSE(press(Qt::Key_3, {}, QStringLiteral("3")));
    EXPECT_EQ(stars(first), 0);
    // Deleted here although the pane is its parent, so that it does not stay in the pane holding
    // the keyboard.
    delete field;
}

TEST_F(GridKeysTest, SpaceReturnAndYOpenViewsOnceNotOnARepeat)
{
    mark({ ids[1] });
    // A repeated Space or Y is still taken, so it reaches no widget, but it opens nothing. A key
    // held down therefore can't open the view again and again.
    EXPECT_TRUE(press(Qt::Key_Space, {}, QStringLiteral(" "), true));
    EXPECT_FALSE(view().zoomPhoto());
    EXPECT_TRUE(press(Qt::Key_Y, {}, QStringLiteral("y"), true));
    EXPECT_FALSE(view().comparison());

    // Return differs from Space and Y here: it opens the zoom even when the event is a repeat.
    EXPECT_TRUE(press(Qt::Key_Return, {}, QStringLiteral("\r"), true));
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, ids[1]);
    view().setZoomPhoto(std::nullopt);
    settle();
    EXPECT_TRUE(press(Qt::Key_Space, {}, QStringLiteral(" ")));
    EXPECT_TRUE(view().zoomPhoto());
    view().setZoomPhoto(std::nullopt);
    settle();

    EXPECT_TRUE(press(Qt::Key_Y, {}, QStringLiteral("y")));
    ASSERT_TRUE(view().comparison());
    EXPECT_EQ(view().comparison()->reference, ids[1]);
    view().setComparison(std::nullopt);
    settle();

    // Only an unreadable photo marked: nothing to preview, the key goes on.
    mark({ Shoot::truncated });
    EXPECT_FALSE(press(Qt::Key_Return, {}, QStringLiteral("\r")));
    EXPECT_FALSE(view().zoomPhoto());
}

TEST_F(GridKeysTest, CommandShiftKeysExportRenameAndAreTakenBeforeTheMasthead)
{
    // The window has a button and an action bound to the same keys as the grid. They are looked up
    // by shortcut, so the test depends neither on their names nor on their place in the window.
    QAbstractButton *exportButton = nullptr;
    QAction *shortcutList = nullptr;
    for (QAbstractButton *button : view().findChildren<QAbstractButton *>()) {
        if (button->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E))
            exportButton = button;
    }
    for (QAction *action : view().findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Slash))
            shortcutList = action;
    }
    ASSERT_TRUE(exportButton);
    ASSERT_TRUE(shortcutList);
    // The spies show who acted: the export request and the shortcut list must appear while both
    // counts stay at zero, which means the grid took the key before the shortcut could fire.
    QSignalSpy exported(exportButton, &QAbstractButton::clicked);
    QSignalSpy listed(shortcutList, &QAction::triggered);

    // Marks that all lie outside the list ask for an empty selection, not the whole scope.
    mark({ QStringLiteral("nowhere/gone.jpg") });
    EXPECT_TRUE(press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x05")));
    ASSERT_TRUE(view().exportRequest());
    // An empty set and nullopt mean different things. Marks that match nothing in the list give an
    // empty set; no marks at all give nullopt, which stands for the whole scope.
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>());
    view().setExportRequest(std::nullopt);
    settle();
    mark({});
    EXPECT_TRUE(press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x05")));
    ASSERT_TRUE(view().exportRequest());
    EXPECT_EQ(view().exportRequest()->selection, std::nullopt);
    view().setExportRequest(std::nullopt);
    settle();
    EXPECT_EQ(exported.count(), 0);

    EXPECT_TRUE(press(Qt::Key_Slash, Qt::ControlModifier, QStringLiteral("/")));
    EXPECT_TRUE(view().showShortcutList());
    EXPECT_EQ(listed.count(), 0);
    view().setShowShortcutList(false);
    settle();

    mark({ first, ids[1] });
    // Renaming works on exactly one photo: with two marked the key is refused and no rename opens,
    // with one it opens for that photo.
    EXPECT_FALSE(press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x12")));
    EXPECT_FALSE(view().renamingPhoto());
    mark({ ids[1] });
    EXPECT_TRUE(press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x12")));
    ASSERT_TRUE(view().renamingPhoto());
    EXPECT_EQ(view().renamingPhoto()->path, ids[1]);
    view().setRenamingPhoto(std::nullopt);
    settle();
}

TEST_F(GridKeysTest, CommandNumbersClearTheFiltersAndPickAStatus)
{
    // All three narrowing filters are set first, so that the reset by Ctrl+4 can be seen in each
    // of them.
    desk().setMinimumRating(2);
    desk().setColorFilter(FinderColor::red);
    desk().setQuery(QStringLiteral("morning"));
    settle();
    EXPECT_TRUE(press(Qt::Key_4, Qt::ControlModifier, QStringLiteral("4")));
    EXPECT_EQ(desk().filter(), GalleryStatus::all);
    EXPECT_EQ(desk().minimumRating(), 0);
    EXPECT_EQ(desk().colorFilter(), std::nullopt);
    EXPECT_EQ(desk().query(), QString());
    // Set again to show that the query is also cleared by a number that picks a status other than
    // all.
    desk().setQuery(QStringLiteral("morning"));
    EXPECT_TRUE(press(Qt::Key_6, Qt::ControlModifier, QStringLiteral("6")));
    EXPECT_EQ(desk().filter(), GalleryStatus::similar);
    EXPECT_EQ(desk().query(), QString());
    EXPECT_TRUE(press(Qt::Key_1, Qt::ControlModifier, QStringLiteral("1")));
    EXPECT_EQ(desk().filter(), GalleryStatus::keep);
    // No status belongs to 7, so the key goes on and the filter keeps the value from the press
    // before.
    EXPECT_FALSE(press(Qt::Key_7, Qt::ControlModifier, QStringLiteral("7")));
    EXPECT_EQ(desk().filter(), GalleryStatus::keep);
}

// With nothing selected and the keyboard's focus elsewhere, PageDown, PageUp, Home and End scroll the grid,
// as every scroll area does.
TEST_F(GridKeysTest, PageKeysScrollTheGridWithNothingSelected)
{
    view().clearSelection();
    settle();
    // Focus sits outside the grid, so the scrolling can't come from the scroll area handling its
    // own key events.
    reviewPage()->sidebar()->statusButtons().first()->setFocus();
    QScrollBar *bar = grid()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // There must be more than one page to scroll; otherwise PageDown would stop at the maximum and
    // give the same value as End.
    ASSERT_GT(bar->maximum(), bar->pageStep());
    // The steps run in order, each from where the last one ended. With a page of 600 and a maximum
    // of 5000 the values would be 600, 5000, 4400 and 0.
    const struct {
        Qt::Key key;
        int value;
    } steps[] = {
        { Qt::Key_PageDown, bar->pageStep() },
        { Qt::Key_End, bar->maximum() },
        { Qt::Key_PageUp, bar->maximum() - bar->pageStep() },
        { Qt::Key_Home, 0 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_TRUE(press(step.key));
        EXPECT_EQ(bar->value(), step.value);
    }
    EXPECT_TRUE(view().marked().isEmpty());
}

} // namespace
