/*
 * Checks the walk to the next photo under review and two groups of controls beside a comparison.
 * ReviewWalk::next is tested on plain lists and hashes, while PriorityControls and
 * RetainedPairControls work on a Desk that the fixture loads with a small edit job. The tests
 * click real buttons and then read the effect from both the desk and the widgets. PriorityControls
 * is given its photo and focus face through refresh after each change, whereas
 * RetainedPairControls gets its position once, when built, and follows the desk as events are
 * processed.
 */
#include "sheets/PriorityControls.h"
#include "sheets/RetainedPairControls.h"
#include "sheets/ReviewWalk.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"

#include "EditJobs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(ReviewWalkTest, TheNextPhotoUnderReviewAfterTheReference)
{
    // From r the walk meets b, which is excluded, then c, which has an error, and stops at d. The
    // photo a is also under review but lies before r, so it must not be returned.
    const QList<QString> queue { "a", "r", "b", "c", "d" };
    QHash<QString, GalleryStatus> statuses { { "a", GalleryStatus::review }, { "r", GalleryStatus::review },
        { "b", GalleryStatus::exclude }, { "c", GalleryStatus::review }, { "d", GalleryStatus::review } };
    Photo unreadable;
    unreadable.path = QStringLiteral("c");
    unreadable.error = QStringLiteral("无法读取");
    Photo readable;
    readable.path = QStringLiteral("d");
    const QHash<QString, Photo> photos { { "c", unreadable }, { "d", readable } };

    EXPECT_EQ(ReviewWalk::next(queue, "r", statuses, photos), "d")
        << "an excluded and an unreadable photo are passed over";
    EXPECT_EQ(ReviewWalk::next(queue.mid(0, 4), "r", statuses, photos), std::nullopt)
        << "[a, r, b, c]: nothing left, and a before the reference is never revisited";
    EXPECT_EQ(ReviewWalk::next(queue, "x", statuses, photos), std::nullopt) << "a reference not in the queue";
    statuses.remove("d");
    EXPECT_EQ(ReviewWalk::next(queue, "r", statuses, photos), std::nullopt) << "no status is not review";
    // The photo hash is empty here, so r qualifies by its status alone; only a photo that is
    // present with an error is passed over.
    EXPECT_EQ(ReviewWalk::next(queue, "a", statuses, {}), "r") << "an id without a photo is not unreadable";
    // The reference stands at positions 0 and 2. Starting from the first gives a, while starting
    // from the second would give c.
    EXPECT_EQ(ReviewWalk::next({ "r", "a", "r", "c" }, "r", statuses, {}), "a")
        << "from the reference's first place";
}

class PriorityControlsTest : public ReviewEditTest {
protected:
    // Photos 1 and 2 form a group, photo 1 with two people and photo 2 with the first of them only; photo
    // 3 is a group of its own.
    Desk &open()
    {
        // Array positions are one below the photo numbers: photos[1] is photo 2 and photos[2] is
        // photo 3. Photo 3 gets a face so that its lack of controls can only come from its group.
        WeddingJob job = editJob();
        job.photos[1].faces = { face(0.2) };
        job.photos[2].faces = { face(0.3) };
        job.groups[1].photos = ids({ 3 });
        m_desk = std::make_unique<Desk>(countingServices());
        m_desk->load(job, false);
        return *m_desk;
    }

    // Owned by the fixture, so it outlives the controls, which are locals of the test body and
    // refer to the desk.
    std::unique_ptr<Desk> m_desk;
};

TEST_F(PriorityControlsTest, MarksTogglesAndClearsThePeopleOfAGroup)
{
    Desk &desk = open();
    PriorityControls controls(desk);
    // A child widget counts as visible only while its parents are shown, so without this the later
    // checks on the toggle and the menu would fail.
    controls.show();

    // A photo whose group is itself alone has no controls, even with a focus face.
    controls.refresh(photo(desk, 3), photo(desk, 3).faces[0]);
    EXPECT_FALSE(controls.isVisible());

    // No marks yet: only the toggle, for the focus face; without one nothing.
    controls.refresh(photo(desk, 1), std::nullopt);
    EXPECT_FALSE(controls.isVisible());
    // The second person is marked first and the first person after, so the notice that counts two
    // people proves that the second click added a mark and did not replace the earlier one.
    controls.refresh(photo(desk, 1), photo(desk, 1).faces[1]);
    EXPECT_TRUE(controls.toggle()->isVisible());
    EXPECT_EQ(controls.toggle()->text(), QStringLiteral("设为本组重点人物"));
    EXPECT_EQ(controls.toggle()->toolTip(), QStringLiteral("仅对该拍摄组的 2 张照片择优"));
    EXPECT_FALSE(controls.menu()->isVisible());

    // Marking both people of photo 1.
    QTest::mouseClick(controls.toggle(), Qt::LeftButton);
    controls.refresh(photo(desk, 1), photo(desk, 1).faces[0]);
    QTest::mouseClick(controls.toggle(), Qt::LeftButton);
    EXPECT_EQ(desk.replacementNotice(), QStringLiteral("本组合影已按 2 位重点人物重新择优"));
    controls.refresh(photo(desk, 1), photo(desk, 1).faces[0]);
    EXPECT_EQ(controls.toggle()->text(), QStringLiteral("取消此人重点"));
    EXPECT_TRUE(controls.menu()->isVisible());

    // Photo 2 shows one of the two: still to be confirmed there; photo 1 shows both.
    const auto menuTitle = [&] { return controls.menu()->accessibleName(); };
    controls.refresh(photo(desk, 2), std::nullopt);
    EXPECT_TRUE(controls.isVisible()) << "the menu stands without a focus face";
    EXPECT_FALSE(controls.toggle()->isVisible());
    EXPECT_EQ(menuTitle(), QStringLiteral("重点人物待确认"));
    controls.refresh(photo(desk, 1), std::nullopt);
    EXPECT_EQ(menuTitle(), QStringLiteral("本组重点 2 人"));

    // The menu's one item clears the group's people.
    controls.menu()->popUp();
    const QList<QAction *> items = controls.menu()->rowsMenu().actions();
    // An assertion that stops the test, because the next lines index the first item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("清除本组全部重点人物"));
    items[0]->trigger();
    // Triggering the action directly does not dismiss the popup as a click would, so it is closed
    // by hand.
    controls.menu()->rowsMenu().close();
    EXPECT_EQ(desk.replacementNotice(), QStringLiteral("本组已清除重点人物，恢复常规择优"));
    controls.refresh(photo(desk, 1), photo(desk, 1).faces[0]);
    EXPECT_FALSE(controls.menu()->isVisible());
    EXPECT_EQ(controls.toggle()->text(), QStringLiteral("设为本组重点人物"));
}

TEST_F(PriorityControlsTest, PairPagingIsOffAtTheEndsAndUndoWithNothingToUndo)
{
    Desk &desk = open();
    // Must be declared before the controls, since the step callback they hold writes into this
    // list by reference.
    QList<int> steps;
    const auto navigation = [&](int index) {
        return RetainedPairNavigation { index, 3, QStringLiteral("已检查 3 张 · 3 对相似画面"),
            [&steps](int step) { steps.append(step); } };
    };
    // The index counts from 0 and the label from 1: index 0 of 3 reads as pair 1 with no way back,
    // and index 2 as pair 3 with no way on.
    RetainedPairControls first(desk, navigation(0));
    EXPECT_EQ(first.previousButton()->objectName(), QStringLiteral("retained-pair-previous"));
    EXPECT_EQ(first.nextButton()->objectName(), QStringLiteral("retained-pair-next"));
    EXPECT_EQ(first.counter()->text(), QStringLiteral("第 1 / 3 对"));
    EXPECT_FALSE(first.previousButton()->isEnabled());
    EXPECT_TRUE(first.nextButton()->isEnabled());
    EXPECT_FALSE(first.undoButton()->isEnabled()) << "nothing to undo";
    first.show();
    QTest::mouseClick(first.nextButton(), Qt::LeftButton);
    EXPECT_EQ(steps, QList<int> { 1 });

    RetainedPairControls last(desk, navigation(2));
    EXPECT_EQ(last.counter()->text(), QStringLiteral("第 3 / 3 对"));
    EXPECT_TRUE(last.previousButton()->isEnabled());
    EXPECT_FALSE(last.nextButton()->isEnabled());

    // The controls already exist when this edit is made and are never refreshed by the test, so
    // the undo button has to notice the change itself once pending events have run.
    desk.choices({ id(3) }, ManualChoice::keep);
    QCoreApplication::processEvents();
    EXPECT_TRUE(last.undoButton()->isEnabled());
    last.show();
    QTest::mouseClick(last.undoButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(desk.recentEdits.isEmpty());
    EXPECT_FALSE(last.undoButton()->isEnabled());
}
