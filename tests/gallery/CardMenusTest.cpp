/*
 * Checks which rows a photo's menus offer and what triggering them changes. The context menu is
 * asked of the grid at a point on a card, so it needs an open job, a filter that shows the photo
 * and a settled layout; the burst menu is mostly built straight from the desk's current state.
 * Both become lists of strings for comparison. Triggers are then judged by their effects on the
 * desk, on the view's requests and marks, or on the list of revealed files.
 */
#include "GalleryFixture.h"
#include "MenuRows.h"

#include "gallery/CardMenus.h"
#include "gallery/GalleryGrid.h"
#include "model/PhotoStatus.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

#include <QAction>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Numbers count from 1 while job.photos counts from 0, so id(8) belongs to job.photos[7].
QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

// The menu is temporary; the returned texts outlive it.
QStringList rows(const QList<MenuEntry> &entries)
{
    Menu menu;
    fillMenu(menu, entries);
    return menuRows(menu);
}

// The full menu for one readable, dated wedding photo outside review. An arrow marks a submenu and
// a dash a separator. The test for several marked photos edits a copy by position, so moving a row
// here affects it too.
const QStringList contextOfOne {
    "导出所选…",
    "打开大图（空格）",
    "锁定对比（Y）",
    "—",
    "保留（P）",
    "不要（X）",
    "待复核（U）",
    "星级 ▸",
    "颜色标记 ▸",
    "从这张起指定本机位环节 ▸",
    "重命名…",
    "在文件管理器中查看原片",
};

class CardMenusTest : public GalleryTest {
protected:
    // The menu a secondary click on the card's picture opens, as the grid builds it.
    std::unique_ptr<Menu> contextMenu(int n)
    {
        // The card frames are read after the grid has settled, since a filter or job change just
        // before may still be moving them.
        settle();
        const std::optional<QRectF> frame = grid()->cardFrame(id(n));
        auto menu = std::make_unique<Menu>();
        // A card the grid does not show gives an empty menu, so the caller's comparison fails
        // instead of a missing frame being read.
        if (!frame)
            return menu;
        // The frame is in content coordinates and the grid expects a point in the visible area, so
        // the scroll offset comes off. With a card at y 900 and a scroll of 700, the point is at
        // 900 + 20 - 700 = 220.
        const QPointF at
            = frame->topLeft() + QPointF(20, 20) - QPointF(0, grid()->verticalScrollBar()->value());
        fillMenu(*menu, grid()->contextMenuAt(at));
        return menu;
    }
    // Needs an open job. Status and decision are read at the moment of the call, so a change on
    // the desk shows in the next menu built, not in one already held.
    std::unique_ptr<Menu> burstMenu(int n, const std::optional<PhotoGroup> &group = std::nullopt)
    {
        const Photo photo = desk().photos().value(id(n));
        const std::optional<WeddingJob> &job = desk().job();
        const auto decision = job->decisions.find(id(n));
        auto menu = std::make_unique<Menu>();
        fillMenu(*menu,
            CardMenus::burstPhotoMenu(view(), photo, group, desk().statusByID.value(id(n)),
                decision == job->decisions.end() ? std::nullopt : std::optional(decision->second)));
        return menu;
    }
    // The path runs from the outer item to the inner one. A failed assertion leaves this helper
    // but not the test, which carries on after it.
    void trigger(const QMenu &menu, const QStringList &path)
    {
        QAction *action = menuAction(menu, path);
        ASSERT_TRUE(action) << path.join(" > ").toStdString();
        action->trigger();
    }
};

TEST_F(CardMenusTest, TheContextMenuOfOnePhotoAndWhatItsItemsDo)
{
    WeddingJob job = handJob(9);
    // This is IMG_0008, used below for the unreadable card.
    job.photos[7].error = QStringLiteral("无法读取");
    // No project, no menu.
    ASSERT_FALSE(desk().job());
    EXPECT_TRUE(CardMenus::photoContext(view(), job.photos[1], { id(2) }, [](const QUrl &) {}).isEmpty());
    openJob(job);
    desk().setFilter(GalleryStatus::all);

    auto menu = contextMenu(2);
    EXPECT_EQ(menuRows(*menu), contextOfOne);
    EXPECT_EQ(menuRows(*menuAction(*menu, { "星级" })->menu()),
        (QStringList { "清除星级", "1 星", "2 星", "3 星", "4 星", "5 星" }));
    EXPECT_EQ(menuRows(*menuAction(*menu, { "颜色标记" })->menu()),
        (QStringList { "红色", "橙色", "黄色", "绿色", "蓝色", "紫色", "灰色", "清除颜色" }));
    EXPECT_EQ(menuAction(*menu, { "从这张起指定本机位环节" })->menu()->actions().size(), 13);

    trigger(*menu, { "打开大图（空格）" });
    EXPECT_EQ(view().zoomPhoto()->path, id(2));
    trigger(*menu, { "重命名…" });
    EXPECT_EQ(view().renamingPhoto()->path, id(2));
    trigger(*menu, { "导出所选…" });
    ASSERT_TRUE(view().exportRequest());
    // The export request names this photo alone, since nothing is marked.
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>({ id(2) }));
    trigger(*menu, { "颜色标记", "蓝色" });
    EXPECT_EQ(desk().job()->finderColors->at(id(2)), FinderColor::blue);
    trigger(*menu, { "从这张起指定本机位环节", "敬茶" });
    ASSERT_TRUE(desk().job()->momentAnchors);
    EXPECT_EQ(desk().job()->momentAnchors->last().id, id(2));
    EXPECT_EQ(desk().job()->momentAnchors->last().moment, WeddingMoment::tea);
    trigger(*menu, { "在文件管理器中查看原片" });
    // The original's address is the job's root joined with the photo's path.
    EXPECT_EQ(revealed, QList<QUrl>({ QUrl::fromLocalFile("/nowhere/day/IMG_0002.JPG") }));

    // An unreadable photo offers only its original; the grid's own menu answers only off cards.
    EXPECT_EQ(menuRows(*contextMenu(8)), QStringList({ "在文件管理器中查看原片" }));
    trigger(*contextMenu(8), { "在文件管理器中查看原片" });
    EXPECT_EQ(revealed.last(), QUrl::fromLocalFile("/nowhere/day/IMG_0008.JPG"));
    // Photo 9 is the last card, so a point 30 below its bottom edge lies on empty ground and gets
    // the grid's own menu.
    const QRectF last = *grid()->cardFrame(id(9));
    const QPointF below
        = last.bottomLeft() + QPointF(5, 30) - QPointF(0, grid()->verticalScrollBar()->value());
    EXPECT_EQ(rows(grid()->contextMenuAt(below)).first(), QStringLiteral("全选当前结果（Ctrl+A）"));
}

TEST_F(CardMenusTest, TheTargetsAreTheMarkedPhotosTheGridShowsWhenTheCardIsMarked)
{
    openJob(handJob(9));
    desk().setFilter(GalleryStatus::all);
    settle();
    // Excluding photo 6 before switching to the kept filter is what hides it, while it can still
    // be marked below.
    desk().choices({ id(6) }, ManualChoice::exclude);
    desk().setFilter(GalleryStatus::keep);
    settle();
    // 6 is marked but hidden by the filter.
    view().setMarked({ id(1), id(2), id(6) });

    // An unmarked card among marks acts on itself alone.
    auto unmarked = contextMenu(4);
    EXPECT_EQ(menuRows(*unmarked), contextOfOne);
    trigger(*unmarked, { "星级", "5 星" });
    EXPECT_EQ(rating(*desk().job(), id(4)), 5);
    EXPECT_EQ(rating(*desk().job(), id(1)), 0);

    // A marked card: every marked photo the grid shows, with the header and no renaming.
    auto marked = contextMenu(1);
    // The order of the edits matters: index 2 is the compare row only until the header is
    // prepended and moves each row down by one. Removing the rename row first does no harm, as it
    // stands further down.
    QStringList expected = contextOfOne;
    expected.removeAll("重命名…");
    expected[2] = "对比所选（Y）";
    expected.prepend("# 已选 2 张");
    EXPECT_EQ(menuRows(*marked), expected);
    trigger(*marked, { "星级", "3 星" });
    EXPECT_EQ(rating(*desk().job(), id(1)), 3);
    EXPECT_EQ(rating(*desk().job(), id(2)), 3);
    EXPECT_EQ(rating(*desk().job(), id(6)), 0) << "hidden by the filter";
    trigger(*marked, { "导出所选…" });
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>({ id(1), id(2) }));
    // This comes last because it takes the photos out of both the filter and the marks, which the
    // earlier triggers rely on.
    trigger(*marked, { "不要（X）" });
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
    EXPECT_EQ(view().marked(), QSet<QString>({ id(6) })) << "the changed photos leave the marks";
}

TEST_F(CardMenusTest, KeepOnlyUnderReviewAndMomentsOnlyForDatedWeddingPhotos)
{
    WeddingJob job = handJob(9);
    // Photos 4 to 6 are one burst in handJob, so putting them all under review should give a
    // cluster with others to exclude.
    for (int n : { 4, 5, 6 })
        job.decisions[id(n)] = ManualChoice::review;
    job.photos[8].captured.reset();
    openJob(job);
    desk().setFilter(GalleryStatus::review);
    settle();
    const std::optional<ReviewCluster> cluster = desk().reviewGroup(id(5));
    ASSERT_TRUE(cluster);
    ASSERT_GE(cluster->photos.size(), 2);
    // The number counts the others, not this photo: a cluster of three reads 2.
    const QString keepOnly
        = QStringLiteral("只留此张，本组其余排除（%1 张）").arg(cluster->photos.size() - 1);

    auto one = contextMenu(5);
    EXPECT_TRUE(menuRows(*one).contains(keepOnly)) << menuRows(*one).join(" | ").toStdString();
    // The item stands directly under the review item, not merely somewhere in the menu.
    EXPECT_EQ(menuRows(*one).indexOf(keepOnly), menuRows(*one).indexOf("待复核（U）") + 1);
    view().setMarked({ id(4), id(5) });
    EXPECT_FALSE(menuRows(*contextMenu(5)).contains(keepOnly)) << "two targets";
    view().setMarked({});
    // This menu was built while photo 5 was the single target; the marks set in between are
    // cleared again before it is used.
    trigger(*one, { keepOnly });
    EXPECT_EQ(desk().statusByID.value(id(5)), GalleryStatus::keep);
    for (const QString &other : cluster->photos) {
        if (other != id(5)) {
            EXPECT_EQ(desk().statusByID.value(other), GalleryStatus::exclude) << other.toStdString();
        }
    }

    // Outside the review filter there is no keep-only; photo 9 has no capture time, so no moments.
    desk().setFilter(GalleryStatus::all);
    // The rows are joined so that the opening words can be found whatever count follows them;
    // contains on the list would need the whole row.
    EXPECT_FALSE(menuRows(*contextMenu(4)).join("").contains("只留此张"));
    EXPECT_FALSE(menuRows(*contextMenu(9)).contains("从这张起指定本机位环节 ▸"));

    // A job without a type counts as a wedding; a portrait job has no moments.
    for (const auto &[type, moments] : { std::pair(std::optional<ShootingType>(), true),
             std::pair(std::optional(ShootingType::portrait), false) }) {
        // handJob makes a wedding, so the type is overwritten even in the round that tests a
        // missing one.
        WeddingJob typed = handJob(3);
        typed.shootingType = type;
        openJob(typed);
        desk().setFilter(GalleryStatus::all);
        EXPECT_EQ(menuRows(*contextMenu(1)).contains("从这张起指定本机位环节 ▸"), moments);
    }
}

TEST_F(CardMenusTest, TheBurstMenuActsOnThePhotoAlone)
{
    openJob(handJob(6));
    desk().setFilter(GalleryStatus::all);
    settle();

    // A kept photo with no decision and no group.
    EXPECT_EQ(menuRows(*burstMenu(1)),
        (QStringList { "锁定对比（Y）", "送复核", "标记颜色 ▸", "评级 ▸", "编辑照片主题", "重命名…" }));
    EXPECT_EQ(menuRows(*menuAction(*burstMenu(1), { "评级" })->menu()),
        (QStringList { "1 星", "2 星", "3 星", "4 星", "5 星", "取消评级" }));
    EXPECT_EQ(
        menuRows(*menuAction(*burstMenu(1), { "标记颜色" })->menu()).last(), QStringLiteral("清除颜色标记"));

    // Excluded beside kept frames it could replace: "也保留此张"; under review: no "送复核"; a decision:
    // "恢复自动结果".
    desk().choices({ id(2) }, ManualChoice::exclude);
    // The row for also keeping a photo depends on a kept frame it could replace, so this is
    // checked before the rows are.
    ASSERT_FALSE(desk().replacementOptions(id(2)).isEmpty());
    EXPECT_EQ(menuRows(*burstMenu(2)),
        (QStringList { "锁定对比（Y）", "也保留此张", "送复核", "标记颜色 ▸", "评级 ▸", "编辑照片主题",
            "重命名…", "恢复自动结果" }));
    // With photo 2 already excluded, this empties the first burst of kept frames.
    desk().choices({ id(1), id(3) }, ManualChoice::exclude);
    EXPECT_FALSE(menuRows(*burstMenu(2)).contains("也保留此张")) << "no kept frame left to replace";
    desk().choices({ id(3) }, ManualChoice::review);
    EXPECT_FALSE(menuRows(*burstMenu(3)).contains("送复核"));

    // Marked with others: the compare title says so, yet every item acts on this photo alone.
    view().setMarked({ id(4), id(5) });
    // Both get 4 stars, so clearing one shows that the other is left alone.
    desk().setRating(4, { id(4), id(5) });
    auto marked = burstMenu(4);
    EXPECT_EQ(menuRows(*marked).first(), QStringLiteral("对比所选（Y）"));
    trigger(*marked, { "评级", "取消评级" });
    EXPECT_EQ(rating(*desk().job(), id(4)), 0);
    EXPECT_EQ(rating(*desk().job(), id(5)), 4);
    trigger(*marked, { "编辑照片主题" });
    EXPECT_EQ(view().topicEdit()->ids, QSet<QString>({ id(4) }));
    trigger(*marked, { "送复核" });
    EXPECT_EQ(desk().statusByID.value(id(4)), GalleryStatus::review);
    EXPECT_EQ(view().marked(), QSet<QString>({ id(5) }));
    // Photo 2 was excluded by hand above, so it has a decision to drop; restoring erases the entry
    // instead of storing another choice.
    trigger(*burstMenu(2), { "恢复自动结果" });
    EXPECT_FALSE(desk().job()->decisions.contains(id(2)));

    // Splitting: under the similar filter, a group of two or more, never on its first photo.
    PhotoGroup group;
    // The group is passed in by hand, so the split rule is tested apart from how the desk forms
    // groups. Photo 5 can start a new group; photo 4 cannot, since nothing would stay before it.
    group.photos = { id(4), id(5), id(6) };
    const QString split = QStringLiteral("从这张拆成新组");
    EXPECT_FALSE(menuRows(*burstMenu(5, group)).contains(split)) << "not under the similar filter";
    desk().setFilter(GalleryStatus::similar);
    EXPECT_TRUE(menuRows(*burstMenu(5, group)).contains(split));
    EXPECT_FALSE(menuRows(*burstMenu(4, group)).contains(split)) << "the group's first photo";
    EXPECT_FALSE(menuRows(*burstMenu(5)).contains(split)) << "no group";
}

TEST_F(CardMenusTest, TheBurstFooterOpensItsMoreMenu)
{
    openJob(handJob(6));
    desk().setFilter(GalleryStatus::burst);
    settle();
    // Goes through the grid's own control, unlike burstMenu, and so shows that the footer leads to
    // the same kind of menu.
    ASSERT_TRUE(grid()->clickControl(id(2), CardControl::more));
    ASSERT_TRUE(grid()->openMenu());
    EXPECT_EQ(menuRows(*grid()->openMenu()).first(), QStringLiteral("锁定对比（Y）"));
    EXPECT_TRUE(menuRows(*grid()->openMenu()).contains("编辑照片主题"));
    grid()->openMenu()->close();
}

} // namespace
