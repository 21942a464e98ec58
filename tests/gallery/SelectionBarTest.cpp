/*
 * Works the bar for marked photos as a user would: marks are set on the view, a button is clicked
 * or a menu row triggered, and the result is read back from the job, the desk or the view. The
 * tests open a job first, because the helpers read through the pane and the open job. settle()
 * stands between a change of marks, filter or size and the reading of widgets, which follow the
 * state later. Menu rows are made when a menu is about to show, so the tests fetch a menu through
 * opened() before looking for a row.
 */
#include "GalleryFixture.h"
#include "MenuRows.h"

#include "gallery/GalleryPane.h"
#include "gallery/RatingControl.h"
#include "gallery/SelectionBar.h"
#include "model/PhotoStatus.h"
#include "shell/ActionButton.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pads the number to four digits, so id(3) is "IMG_0003.JPG". The names have to match the photos
// that handJob() puts into the job.
QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

class SelectionBarTest : public GalleryTest {
protected:
    SelectionBar *bar() { return pane()->selectionBar(); }
    // Looks the widget up by type and object name. A name that matches nothing gives a null
    // pointer, and the tests use the result unchecked, so renaming an object in the bar means
    // renaming it here.
    template <class T> T *child(const char *name) { return bar()->findChild<T *>(QString::fromLatin1(name)); }
    // Reads the rating stored in the open job, not the one shown by the stars, so a check with it
    // proves that the edit arrived.
    int rated(int n) { return rating(*desk().job(), id(n)); }
    // The menu of one of the bar's menu buttons, filled as it is when it opens.
    Menu &opened(const char *name)
    {
        MenuButton *button = child<MenuButton>(name);
        // Rows left from an earlier call go first; otherwise they could be found in place of those
        // built for the present marks. An action taken from one call shouldn't be used after the
        // next.
        button->rowsMenu().clear();
        // Emitting the signal by hand builds the rows without putting a popup on the screen.
        emit button->rowsMenu().aboutToShow();
        return button->rowsMenu();
    }
};

TEST_F(SelectionBarTest, CountCompareAndTheSharedRating)
{
    openJob(handJob(9));
    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_FALSE(bar()->isVisible()) << "nothing marked";

    view().setMarked({ id(1) });
    settle();
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(child<QLabel>("selection-count")->text(), QStringLiteral("已选 1 张"));
    EXPECT_EQ(child<ActionButton>("compare-selection")->text(), QStringLiteral("锁定对比"));
    EXPECT_EQ(child<ActionButton>("compare-selection")->toolTip(), QStringLiteral("对比选中的照片（Y）"));

    // Two marks with different ratings: no star filled; choosing 3 rates both, choosing 3 again clears.
    desk().setRating(2, { id(1) });
    desk().setRating(4, { id(2) });
    view().setMarked({ id(1), id(2) });
    settle();
    EXPECT_EQ(child<QLabel>("selection-count")->text(), QStringLiteral("已选 2 张"));
    EXPECT_EQ(child<ActionButton>("compare-selection")->text(), QStringLiteral("对比所选"));
    RatingControl *stars = child<RatingControl>("selection-rating");
    // 0 stands for ratings that differ as well as for no rating: here the photos hold 2 and 4.
    EXPECT_EQ(stars->rating(), 0);
    stars->click(3);
    EXPECT_EQ(rated(1), 3);
    EXPECT_EQ(rated(2), 3);
    // The job has the new rating right after the click, but the stars are read after pending
    // events have run. The second click on 3 then starts from a control that shows 3, which is
    // what makes it clear the rating.
    settle();
    EXPECT_EQ(stars->rating(), 3);
    stars->click(3);
    EXPECT_EQ(rated(1), 0);
    EXPECT_EQ(rated(2), 0);
    // Gives the clear button something to remove, since the second click on 3 has already left
    // both photos at 0.
    desk().setRating(5, { id(1), id(2) });
    QTest::mouseClick(child<QToolButton>("selection-clear-rating"), Qt::LeftButton);
    EXPECT_EQ(rated(1), 0);
    EXPECT_EQ(rated(2), 0);

    QTest::mouseClick(child<ActionButton>("compare-selection"), Qt::LeftButton);
    ASSERT_TRUE(view().comparison());
    EXPECT_TRUE(view().comparison()->members.contains(id(1)));
}

TEST_F(SelectionBarTest, AHiddenMarkIsEditedButNotExported)
{
    openJob(handJob(9));
    desk().setFilter(GalleryStatus::all);
    settle();
    // Photo 3 is excluded and the filter then shows the kept photos, so its mark below belongs to
    // a photo the grid doesn't show. The count still says 3.
    desk().choices({ id(3) }, ManualChoice::exclude);
    desk().setFilter(GalleryStatus::keep);
    settle();
    view().setMarked({ id(1), id(2), id(3) });
    settle();
    EXPECT_EQ(child<QLabel>("selection-count")->text(), QStringLiteral("已选 3 张"));

    QTest::mouseClick(child<ActionButton>("selection-export"), Qt::LeftButton);
    ASSERT_TRUE(view().exportRequest());
    // The export takes the marked photos that pass the filter: 1 and 2 out of 1, 2 and 3.
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>({ id(1), id(2) }));
    // Withdraws the request so that the edits below start without an open export.
    view().setExportRequest(std::nullopt);

    // From here on the edits reach the hidden photo 3 too. Rating, colour and theme leave the
    // marks in place, which is why one set of marks serves all of these steps.
    menuAction(opened("selection-rate"), { "4 星" })->trigger();
    for (int n : { 1, 2, 3 })
        EXPECT_EQ(rated(n), 4) << n;
    menuAction(opened("selection-mark"), { "绿色" })->trigger();
    for (int n : { 1, 2, 3 })
        EXPECT_EQ(desk().job()->finderColors->at(id(n)), FinderColor::green) << n;
    menuAction(opened("selection-mark"), { "批量加主题" })->trigger();
    ASSERT_TRUE(view().topicEdit());
    EXPECT_EQ(view().topicEdit()->ids, QSet<QString>({ id(1), id(2), id(3) }));
    // With several photos the topic edit starts from no topics at all.
    EXPECT_TRUE(view().topicEdit()->initial.empty());
    view().setTopicEdit(std::nullopt);

    QTest::mouseClick(child<ActionButton>("selection-keep"), Qt::LeftButton);
    for (int n : { 1, 2, 3 })
        EXPECT_EQ(desk().statusByID.value(id(n)), GalleryStatus::keep) << n;
    // Unlike the edits above, the keep decision drops the marks, and the bar goes away with them.
    EXPECT_TRUE(view().marked().isEmpty());
    settle();
    EXPECT_FALSE(bar()->isVisible()) << "nothing is marked any more";
}

TEST_F(SelectionBarTest, TheEditsFoldIntoOneMenuWhenNarrow)
{
    openJob(handJob(9));
    desk().setFilter(GalleryStatus::all);
    view().setMarked({ id(1), id(2) });
    settle();
    // Wide enough for the separate menu buttons; 980 below is narrow enough to fold them. The bar
    // decides by the room it gets, so its width is printed if the folding fails.
    view().resize(1800, 820);
    settle();
    EXPECT_FALSE(bar()->folded());
    EXPECT_TRUE(child<MenuButton>("selection-mark")->isVisible());

    view().resize(980, 690);
    settle();
    ASSERT_TRUE(bar()->folded()) << bar()->width();
    EXPECT_FALSE(child<MenuButton>("selection-mark")->isVisible());
    Menu &more = opened("selection-more");
    // The arrow marks a row with a submenu. It is part of what menuRows() returns but not of the
    // text menuAction() searches for.
    EXPECT_EQ(menuRows(more), (QStringList { "标记所选 ▸", "评级所选 ▸", "保留所选", "不要所选" }));
    EXPECT_EQ(menuRows(*menuAction(more, { "评级所选" })->menu()),
        (QStringList { "1 星", "2 星", "3 星", "4 星", "5 星", "取消评级" }));
    menuAction(more, { "不要所选" })->trigger();
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
    EXPECT_TRUE(view().marked().isEmpty());
}

TEST_F(SelectionBarTest, PeopleGroupsOnlyInPortraitProjects)
{
    const QStringList colours { "红色", "橙色", "黄色", "绿色", "蓝色", "紫色", "灰色", "清除颜色标记" };
    WeddingJob wedding = handJob(4);
    openJob(wedding);
    view().setMarked({ id(1) });
    settle();
    EXPECT_EQ(menuRows(opened("selection-mark")), QStringList { "批量加主题" } + colours);

    WeddingJob portrait = handJob(4);
    // The shooting type is what differs between the two jobs, so it alone accounts for the
    // additional row.
    portrait.shootingType = ShootingType::portrait;
    openJob(portrait);
    view().setMarked({ id(1), id(2) });
    settle();
    EXPECT_EQ(menuRows(opened("selection-mark")), QStringList({ "批量加主题", "人物分组 ▸" }) + colours);
    EXPECT_EQ(menuRows(*menuAction(opened("selection-mark"), { "人物分组" })->menu()),
        QStringList { "新建人物组" });
    menuAction(opened("selection-mark"), { "人物分组", "新建人物组" })->trigger();
    // The list of groups is optional in the job, so it has to be checked before it is read.
    ASSERT_TRUE(desk().job()->peopleGroups);
    ASSERT_EQ(desk().job()->peopleGroups->size(), 1);
    // A copy, because joining the group below changes the one in the job while the name is still
    // needed for the menu row.
    const PeopleGroup made = desk().job()->peopleGroups->first();
    // Marks are a set without an order, yet the group lists its photos in a fixed one.
    EXPECT_EQ(made.photos, QList<QString>({ id(1), id(2) }));

    view().setMarked({ id(3) });
    settle();
    const QString join = QStringLiteral("加入") + made.name;
    EXPECT_EQ(menuRows(*menuAction(opened("selection-mark"), { "人物分组" })->menu()),
        QStringList({ "新建人物组", join }));
    menuAction(opened("selection-mark"), { "人物分组", join })->trigger();
    EXPECT_EQ(desk().job()->peopleGroups->first().photos, QList<QString>({ id(1), id(2), id(3) }));
}

} // namespace
