/*
 * Drives the whole comparison sheet from the keyboard and mouse, as a user at the active window
 * would. A test opens the project, shows a sheet for one comparison and sends keys to the native
 * window; the effects are read from the sheet's state, the desk's job and the count of close
 * requests. It covers plain comparison, picking, the review walk through a queue, priority people
 * and paging through pairs. The same key can mean different things in these modes, so the
 * comparison given to sheet() decides what a test exercises.
 */
#include "sheets/PhotoCompareSheet.h"

#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonPane.h"
#include "sheets/ComparisonPhotoPicker.h"
#include "sheets/ComparisonState.h"
#include "sheets/PriorityControls.h"
#include "sheets/RetainedPairControls.h"
#include "sheets/ReviewBlock.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MenuButton.h"

#include "ComparisonFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// The comparison sheet as the active window, its keys typed to that window.
class ComparisonWalkTest : public CompareSheetTest {
protected:
    // Hides the base class's function of the same name so that the latest sheet is remembered and
    // active; keys sent to an inactive window might not reach their widget. The check is an EXPECT
    // because the fatal ASSERT form cannot be used in a function that returns a value.
    PhotoCompareSheet &sheet(
        const PhotoComparison &comparison, std::optional<RetainedPairNavigation> pairs = std::nullopt)
    {
        m_sheet = &CompareSheetTest::sheet(comparison, std::move(pairs));
        m_sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_sheet));
        return *m_sheet;
    }
    // Valid only after sheet() has run, since the pointer is null until then. The same holds for
    // the key helpers.
    ComparisonState &state() { return m_sheet->state(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the window and not to the sheet widget, so Qt passes the key to whichever widget
        // has the focus, such as the search field.
        QTest::keyClick(m_sheet->windowHandle(), key, modifiers);
    }
    // A held key's repeat, as the window receives it.
    void repeat(Qt::Key key, const QString &text)
    {
        // The last argument marks the press as an auto-repeat, which is how a held key differs
        // from a second press.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QCoreApplication::sendEvent(m_sheet->windowHandle(), &press);
    }
    // Works on a temporary copy of the map, so the entry that [] adds for an unrated photo never
    // reaches the job. Unrated reads as 0.
    int rating(int n) const { return desk().job()->ratings.value_or(std::map<QString, int> {})[id(n)]; }
    std::optional<FinderColor> color(int n) const
    {
        // Copied into a local first, because the iterator below must not outlive its map.
        const auto colors = desk().job()->finderColors.value_or(std::map<QString, FinderColor> {});
        const auto found = colors.find(id(n));
        return found == colors.end() ? std::nullopt : std::optional(found->second);
    }

private:
    PhotoCompareSheet *m_sheet = nullptr;
};

} // namespace

TEST_F(ComparisonWalkTest, KeysReachTheSheetFromItsWindow)
{
    open();
    sheet(comparisonOf(1, { 3, 4 }));
    struct Step {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> holds;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The steps run in order on one sheet, and each starts from what the last one left. Ctrl-Z
    // brings orange back because removing the label was the latest edit. After Right the candidate
    // is photo 4, which P keeps and X excludes, so that Shift-Return finds photo 1 as the only
    // kept one and can swap. The zoom goes from 1 to 1.25, back to 1, then to 2.
    const Step steps[] = {
        { "3 rates the focused candidate", Qt::Key_3, none, [&] { return rating(3) == 3; } },
        { "6 is no rating", Qt::Key_6, none, [&] { return rating(3) == 3; } },
        { "alt-2 labels it orange", Qt::Key_2, Qt::AltModifier,
            [&] { return color(3) == FinderColor::orange; } },
        { "alt-8 is not taken", Qt::Key_8, Qt::AltModifier, [&] { return color(3) == FinderColor::orange; } },
        { "alt-0 removes the label", Qt::Key_0, Qt::AltModifier, [&] { return !color(3); } },
        { "ctrl-z undoes the last edit", Qt::Key_Z, Qt::ControlModifier,
            [&] { return color(3) == FinderColor::orange; } },
        { "right shows the next candidate", Qt::Key_Right, none, [&] { return state().position() == 1; } },
        { "= zooms in by 1.25", Qt::Key_Equal, none, [&] { return state().scale() == 1.25; } },
        { "- zooms out to the fit", Qt::Key_Minus, none, [&] { return state().scale() == 1; } },
        { "l turns the loupe on", Qt::Key_L, none, [&] { return state().loupe(); } },
        { "z zooms to 2", Qt::Key_Z, none, [&] { return state().scale() == 2; } },
        { "p keeps the candidate", Qt::Key_P, none,
            [&] { return desk().statusByID.value(id(4)) == GalleryStatus::keep; } },
        { "x excludes the candidate", Qt::Key_X, none,
            [&] { return desk().statusByID.value(id(4)) == GalleryStatus::exclude; } },
        { "shift-Return swaps the kept state", Qt::Key_Return, Qt::ShiftModifier,
            [&] { return desk().statusByID.value(id(1)) == GalleryStatus::exclude; } },
    };
    for (const Step &step : steps) {
        key(step.key, step.modifiers);
        EXPECT_TRUE(step.holds()) << step.what;
    }
    // The focus decides which photo a digit rates: photo 1 now, the candidate in the steps above.
    state().setFocusRight(false);
    key(Qt::Key_5);
    EXPECT_EQ(rating(1), 5) << "the reference has the focus";
    EXPECT_EQ(closed, 0);
    // "y" closes; held, it closes once.
    key(Qt::Key_Y);
    repeat(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(closed, 1);
}

TEST_F(ComparisonWalkTest, WhilePickingOnlyEscAndYAreTakenAndTheSearchGetsItsDigits)
{
    open();
    // A comparison with no candidate and no review opens in picking mode.
    PhotoCompareSheet &shown = sheet(comparisonOf(1, {}));
    ASSERT_TRUE(state().picking());
    QLineEdit *search = shown.picker()->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    search->setFocus();
    key(Qt::Key_3);
    EXPECT_EQ(search->text(), QStringLiteral("3")) << "typed text is the field's";
    EXPECT_EQ(rating(1), 0);
    // Without a focused field the keys reach the sheet itself, which must still ignore them while
    // picking: no label is set and nothing closes.
    search->clearFocus();
    key(Qt::Key_G);
    key(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(color(1));
    key(Qt::Key_Escape);
    EXPECT_FALSE(state().picking());
    EXPECT_EQ(closed, 0) << "Esc only leaves picking";
}

TEST_F(ComparisonWalkTest, TheReviewWalksTheQueueAndEndsAfterItsLastPhoto)
{
    // Under review: 2 and 4; 3 is excluded, 5 unreadable.
    open([](WeddingJob &job) {
        // The decisions put these photos under review, but only those that are also in the queue
        // below can come up in the walk.
        job.decisions[id(2)] = ManualChoice::review;
        job.decisions[id(4)] = ManualChoice::review;
        job.decisions[id(5)] = ManualChoice::review;
    });
    const QList<QString> queue = ids({ 1, 2, 3, 5 });
    // The review stands at photo 2. After it the queue holds only 3, which is excluded, and 5,
    // which is unreadable, so nothing is left to walk to and the button offers to end the review.
    // Photo 4 awaits review but is not in the queue.
    PhotoComparison last(id(2), ReviewEvidence { queue, std::nullopt });
    last.append({ id(1) });
    PhotoCompareSheet &shown = sheet(last);
    ReviewBlock &block = *shown.reviewBlock();
    EXPECT_TRUE(block.isVisible());
    EXPECT_FALSE(shown.actionBar()->isVisible());
    EXPECT_FALSE(block.previousButton()->isVisible()) << "one candidate: no stepping";
    EXPECT_EQ(block.keepLeftButton()->toolTip(), QStringLiteral("保留待判断照片（P）"));
    EXPECT_EQ(block.excludeLeftButton()->toolTip(), QStringLiteral("排除待判断照片（X）"));
    EXPECT_FALSE(block.keepRightButton()->isVisible()) << "the candidate is kept";
    EXPECT_FALSE(block.undoButton()->isEnabled());
    EXPECT_EQ(block.walkButton()->text(), QStringLiteral("结束复核"));
    // "x" excludes the photo under review even with the focus on the candidate.
    state().setFocusRight(true);
    key(Qt::Key_X);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
    // Lets pending events run before the undo button is read again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(block.undoButton()->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(closed, 1) << "Return ends the review";
}

TEST_F(ComparisonWalkTest, TheNextPhotoToReviewReplacesTheComparisonInPlace)
{
    open([](WeddingJob &job) {
        job.decisions[id(2)] = ManualChoice::review;
        job.decisions[id(4)] = ManualChoice::review;
    });
    // After photo 2 the walk skips 3, which is excluded, and stops at 4. Nothing follows 4, so the
    // button then changes to ending the review.
    const QList<QString> queue = ids({ 1, 2, 3, 4 });
    PhotoComparison first(id(2), ReviewEvidence { queue, std::nullopt });
    first.append(ids({ 1, 3 }));
    PhotoCompareSheet &shown = sheet(first);
    ReviewBlock &block = *shown.reviewBlock();
    EXPECT_TRUE(block.previousButton()->isVisible());
    EXPECT_EQ(block.counter()->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(block.previousButton()->isEnabled());
    EXPECT_EQ(block.walkButton()->text(), QStringLiteral("下一待复核"));
    // The loupe, zoom and focus are all moved off their starting values, so the checks after
    // Return can tell what is reset from what is carried over.
    state().setLoupe(true);
    state().setScale(3);
    state().setFocusRight(true);
    key(Qt::Key_Return);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(state().comparison().reference, id(4));
    EXPECT_EQ(state().position(), 0);
    EXPECT_FALSE(state().focusRight());
    EXPECT_EQ(state().scale(), 1);
    EXPECT_TRUE(state().loupe()) << "the loupe stays";
    EXPECT_EQ(block.walkButton()->text(), QStringLiteral("结束复核"));
}

TEST_F(ComparisonWalkTest, PriorityControlsStandBesideTheFaceMenu)
{
    open();
    PhotoCompareSheet &shown = sheet(comparisonOf(1, { 2 }));
    PriorityControls &left = *shown.leftPane()->priority();
    EXPECT_FALSE(left.isVisible()) << "no focus face and no priority people";
    // Focusing a face is enough to bring the controls up, even while the group has no priority
    // person.
    state().focusFace(photo(1).faces[0], id(1));
    ASSERT_TRUE(left.isVisible());
    EXPECT_EQ(left.toggle()->text(), QStringLiteral("设为本组重点人物"));
    // The click marks the focused person, so the button turns into its opposite and the menu
    // appears.
    QTest::mouseClick(left.toggle(), Qt::LeftButton);
    EXPECT_EQ(left.toggle()->text(), QStringLiteral("取消此人重点"));
    EXPECT_TRUE(left.menu()->isVisible());

    // A photo alone in its group has none.
    PhotoCompareSheet &alone = sheet(comparisonOf(3, { 4 }));
    // Read from the second sheet, whose reference is photo 3.
    EXPECT_FALSE(alone.leftPane()->priority()->isVisible());
}

TEST_F(ComparisonWalkTest, PairPagingInTheDecisionBar)
{
    open();
    QList<int> steps;
    // The first number counts from 0 and is shown from 1, so 0 of 3 reads as the first pair and
    // going back is disabled.
    PhotoCompareSheet &shown = sheet(comparisonOf(1, { 2 }),
        RetainedPairNavigation {
            0, 3, QStringLiteral("已检查 3 张 · 3 对相似画面"), [&steps](int step) { steps.append(step); } });
    RetainedPairControls *pairs = shown.actionBar()->pairControls();
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->counter()->text(), QStringLiteral("第 1 / 3 对"));
    EXPECT_FALSE(pairs->previousButton()->isEnabled());
    // The bar's own stepping button stays hidden with a single candidate, apart from the pair
    // controls.
    EXPECT_FALSE(shown.actionBar()->previousButton()->isVisible());
    // The arrows call the step function with 1 and -1 instead of moving through candidates. The
    // test's function only records the step, so no new pair is shown between the two presses.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(steps, (QList<int> { 1, -1 })) << "the arrows page the pairs";
}
