/*
 * Checks the small controls on a photo card: the star row, the colour-mark menu and the burst
 * button that keeps or replaces a frame. Star geometry and wording are tested through static
 * functions, and the RatingControl tests aim their clicks with those same rectangles. The rating
 * and colour controls hand a choice to a callback, so the tests collect it in a list. The burst
 * button acts on the desk itself, so its tests open a job first and read statusByID after the
 * click.
 */
#include "GalleryFixture.h"

#include "gallery/BurstPickButton.h"
#include "gallery/ColorMenu.h"
#include "gallery/RatingControl.h"
#include "gallery/RatingStars.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pads to four digits, so id(2) is "IMG_0002.JPG", the same path handJob gives its second photo.
QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

// Separators come back as a dash, so a comparison also fixes where the groups of items divide.
QStringList itemTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

TEST(RatingStarsTest, ClicksTooltipsAndNamesFollowTheCurrentRating)
{
    struct Case {
        int rating;
        int star;
        int choice;
        const char *toolTip;
    };
    // Clicking the star that equals the rating clears it to 0; another star gives its own number,
    // whether higher or lower than the rating.
    const Case cases[] = {
        { 0, 1, 1, "设为 1 星" },
        { 4, 4, 0, "再次点击取消评级" },
        { 4, 2, 2, "设为 2 星" },
        { 5, 5, 0, "再次点击取消评级" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RatingStars::choice(c.rating, c.star), c.choice) << c.rating << " " << c.star;
        EXPECT_EQ(RatingStars::toolTip(c.rating, c.star), QString::fromUtf8(c.toolTip))
            << c.rating << " " << c.star;
    }
    EXPECT_EQ(RatingStars::name(0), QStringLiteral("未评级"));
    EXPECT_EQ(RatingStars::name(4), QStringLiteral("已评 4 星"));
    EXPECT_EQ(RatingStars::starName(3), QStringLiteral("3 星"));
}

TEST(RatingStarsTest, StarsAreFramesOf15By19ThreeApart)
{
    // The step from star to star is 15 + 3 = 18, so star 2 starts at 10 + 18 = 28 and the row is 5
    // × 15 + 4 × 3 = 87 wide. Star 5 spans 82 to 97 across and 20 to 39 down, which puts (96,
    // 38.5) just inside its far corner. Star 1 ends at 25, so 26 hits nothing.
    const QPointF origin(10, 20);
    EXPECT_EQ(RatingStars::starRect(origin, 1), QRectF(10, 20, 15, 19));
    EXPECT_EQ(RatingStars::starRect(origin, 2), QRectF(28, 20, 15, 19));
    EXPECT_EQ(RatingStars::size(), QSizeF(87, 19));
    EXPECT_EQ(RatingStars::starAt(origin, QPointF(28, 21)), 2);
    EXPECT_EQ(RatingStars::starAt(origin, QPointF(26, 21)), std::nullopt); // the gap between 1 and 2
    EXPECT_EQ(RatingStars::starAt(origin, QPointF(96, 38.5)), 5);
}

TEST(RatingControlTest, ClickingAStarReportsTheChoiceAndChangesNothingItself)
{
    QList<int> reported;
    RatingControl control(4, [&](int rating) { reported.append(rating); });
    // No layout sizes this widget, so it takes its hint; the clicks below count on the row
    // starting at the widget's own corner.
    control.resize(control.sizeHint());
    for (int star : { 4, 2 })
        QTest::mouseClick(
            &control, Qt::LeftButton, {}, RatingStars::starRect(QPointF(0, 0), star).center().toPoint());
    // Star 4 equals the rating and reports 0, star 2 reports 2. The control still holds 4
    // afterwards: whoever receives the callback has to pass the new rating back through setRating.
    EXPECT_EQ(reported, (QList<int> { 0, 2 }));
    EXPECT_EQ(control.rating(), 4);

    // A press on one star released on another chooses nothing.
    QTest::mousePress(
        &control, Qt::LeftButton, {}, RatingStars::starRect(QPointF(0, 0), 1).center().toPoint());
    QTest::mouseRelease(
        &control, Qt::LeftButton, {}, RatingStars::starRect(QPointF(0, 0), 5).center().toPoint());
    EXPECT_EQ(reported.size(), 2);
}

TEST(RatingControlTest, AssistiveTechnologySeesAGroupOfFiveNamedStars)
{
    QList<int> reported;
    RatingControl control(0, [&](int rating) { reported.append(rating); });
    // The interface is fetched once and kept, so the checks after setRating also show that it
    // reads the current rating, not the one at creation.
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("未评级"));
    ASSERT_EQ(row->childCount(), 5);
    EXPECT_FALSE(row->child(0)->state().selected);
    // A press by assistive technology reaches the same callback as a mouse click. Children count
    // from 0, so child 0 reports a rating of 1.
    row->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(reported, (QList<int> { 1 }));

    control.setRating(4);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("已评 4 星"));
    EXPECT_EQ(row->child(3)->text(QAccessible::Name), QStringLiteral("4 星"));
    // Selected marks the one star equal to the rating, not the ones below it: at 4, child 3 is
    // selected and child 2 is not.
    EXPECT_TRUE(row->child(3)->state().selected);
    EXPECT_FALSE(row->child(2)->state().selected);
    EXPECT_EQ(row->indexOfChild(row->child(3)), 3);
}

TEST(ColorMenuTest, WithoutATitleItSetsALabelAndReportsTheChoice)
{
    QList<std::optional<FinderColor>> reported;
    // The first argument is the title and the second the current colour; both are empty here, so
    // the name has to spell out that no colour is set.
    ColorMenu menu(std::nullopt, std::nullopt, QStringLiteral("无颜色标记"),
        [&](std::optional<FinderColor> color) { reported.append(color); });
    EXPECT_EQ(menu.toolTip(), QStringLiteral("设置文件管理器颜色标记"));
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("颜色标记：无"));
    EXPECT_EQ(ColorMenuLook::symbol(std::nullopt), QStringLiteral("circle.lefthalf.filled"));

    // The items are made when the menu opens.
    EXPECT_TRUE(menu.itemsMenu().actions().isEmpty());
    // popup returns at once, where exec would block the test until the menu closed.
    menu.itemsMenu().popup(QPoint(0, 0));
    EXPECT_EQ(itemTexts(menu.itemsMenu()),
        (QStringList { QStringLiteral("红色"), QStringLiteral("橙色"), QStringLiteral("黄色"),
            QStringLiteral("绿色"), QStringLiteral("蓝色"), QStringLiteral("紫色"), QStringLiteral("灰色"),
            QStringLiteral("—"), QStringLiteral("无颜色标记") }));
    // The empty entry reports none even though no colour was set.
    menu.itemsMenu().actions().last()->trigger();
    // Index 4 is blue, counting from red at 0. The reports come in trigger order, so the empty
    // choice stands before it.
    menu.itemsMenu().actions()[4]->trigger();
    EXPECT_EQ(reported, (QList<std::optional<FinderColor>> { std::nullopt, FinderColor::blue }));
    menu.itemsMenu().close();

    menu.setColor(FinderColor::green);
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("颜色标记：绿色"));
    EXPECT_EQ(ColorMenuLook::symbol(FinderColor::green), QStringLiteral("circle.fill"));
    EXPECT_EQ(ColorMenuLook::symbolColor(FinderColor::green), Colors::finderLabel(FinderColor::green));
}

TEST(ColorMenuTest, WithATitleItIsAFilter)
{
    // No item is triggered in this test, so the callback can stay empty.
    ColorMenu menu(QStringLiteral("颜色标记"), std::nullopt, QStringLiteral("查看全部标记"), {});
    EXPECT_EQ(menu.toolTip(), QStringLiteral("按文件管理器颜色标记筛选"));
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("颜色标记"));
    // The hint has to exceed the dot and its spacing, which leaves width for the title.
    EXPECT_GT(menu.sizeHint().width(), ColorMenuLook::dotSize + ColorMenuLook::spacing);
}

using BurstPickTest = GalleryTest;

// IMG_0001 to IMG_0003 are one burst. The control keeps, replaces the one kept frame, or offers a menu of
// the kept frames, skipping ids without a photo.
TEST_F(BurstPickTest, KeepsOrReplacesAsTheGroupsKeptFramesAllow)
{
    openJob(handJob(6));
    // Excluding the whole burst leaves no kept frame, so the options for photo 2 are empty and the
    // button offers a plain keep.
    desk().choices({ id(1), id(2), id(3) }, ManualChoice::exclude);
    const Photo candidate = desk().photos().value(id(2));

    BurstPickButton none(desk(), candidate, desk().replacementOptions(id(2)), false);
    EXPECT_EQ(none.text(), QStringLiteral("保留此张"));
    EXPECT_EQ(none.accessibleName(), QStringLiteral("保留 IMG_0002.JPG"));
    QTest::mouseClick(&none, Qt::LeftButton);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);

    // One kept frame: replace it.
    const Photo third = desk().photos().value(id(3));
    // The click above made photo 2 the burst's one kept frame. The options are read again for this
    // button because they are passed in when it is built.
    BurstPickButton one(desk(), third, desk().replacementOptions(id(3)), false);
    EXPECT_EQ(one.pick().kind, BurstPick::Kind::replace);
    EXPECT_EQ(one.text(), QStringLiteral("替换"));
    EXPECT_EQ(one.symbol(), QStringLiteral("arrow.left.arrow.right"));
    EXPECT_EQ(one.toolTip(), QStringLiteral("用这张替换 IMG_0002.JPG"));
    EXPECT_EQ(one.accessibleName(), QStringLiteral("用 IMG_0003.JPG 替换 IMG_0002.JPG"));
    // The same single replacement with the last argument true: the text then says that a kept
    // frame is replaced.
    EXPECT_EQ(BurstPickButton(desk(), third, { id(2) }, true).text(), QStringLiteral("替换已保留"));
    QTest::mouseClick(&one, Qt::LeftButton);
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::keep);
    // Replacing is an exchange: photo 3 becomes kept and photo 2 gives up its place.
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
}

TEST_F(BurstPickTest, TwoKeptFramesOfferAMenuThatSkipsMissingPhotos)
{
    openJob(handJob(6));
    desk().choices({ id(1) }, ManualChoice::exclude);
    const Photo candidate = desk().photos().value(id(1));
    // The list is written by hand so that an id without a photo stands between two real ones.
    const QList<QString> kept { id(2), QStringLiteral("gone.JPG"), id(3) };

    BurstPickButton button(desk(), candidate, kept, false);
    EXPECT_EQ(button.toolTip(), QStringLiteral("选择要换下的照片"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("用 IMG_0001.JPG 替换已保留"));
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_NE(button.openMenu(), nullptr);
    EXPECT_EQ(itemTexts(*button.openMenu()),
        (QStringList { QStringLiteral("替换 IMG_0002.JPG"), QStringLiteral("替换 IMG_0003.JPG") }));
    // Item 1 is photo 3, although that is index 2 in kept: the missing id takes no row, so menu
    // positions and list positions differ.
    button.openMenu()->actions()[1]->trigger();
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);
    button.openMenu()->close();

    // A single kept id without a photo still gives the menu, with no items.
    const BurstPick missing = burstPick(desk(), candidate, { QStringLiteral("gone.JPG") }, false);
    EXPECT_EQ(missing.kind, BurstPick::Kind::menu);
    EXPECT_TRUE(missing.itemTexts.isEmpty());
}

} // namespace
