#include "GalleryFixture.h"

#include "gallery/CardActions.h"
#include "gallery/CardBody.h"
#include "gallery/GalleryGrid.h"
#include "model/PhotoStatus.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

class CardBodyTest : public GalleryTest {
protected:
    // Eight frames: 1 replaced 2 and 3 and has a face; 4 was compared with 5, 6 with the unreadable 8, 7 with
    // a photo that doesn't exist; 5 is under review and deferred.
    void openShoot()
    {
        WeddingJob job = handJob(8);
        (*job.plan)[id(1)].replacedIDs = QList<QString> { id(2), id(3) };
        (*job.plan)[id(4)].comparisonReference = id(5);
        (*job.plan)[id(6)].comparisonReference = id(8);
        (*job.plan)[id(7)].comparisonReference = QStringLiteral("gone.JPG");
        job.photos[7].error = QStringLiteral("无法读取");
        job.decisions[id(5)] = ManualChoice::review;
        job.deferredReviews = std::set<QString> { id(5) };
        job.photos[0].faces.append(Face {});
        openJob(job);
    }
    CardBodyLook look(int n) { return cardBodyLook(view(), desk().photos().value(id(n)), false); }
};

TEST_F(CardBodyTest, RowsTellTopicsOriginAndTheReason)
{
    openShoot();
    const CardBodyLook replaced = look(1);
    EXPECT_EQ(replaced.origin, CardBodyLook::Origin::replaced);
    EXPECT_EQ(replaced.originText, QStringLiteral("替代入选 · 查看 2 张原参考"));
    EXPECT_TRUE(replaced.inspector) << "it has a face";
    EXPECT_FALSE(look(2).inspector);

    const CardBodyLook plain = look(2);
    EXPECT_EQ(plain.origin, CardBodyLook::Origin::text);
    EXPECT_EQ(plain.topics, QStringLiteral("未分类"));
    EXPECT_FALSE(plain.tagged);
    EXPECT_EQ(plain.reason, CardBodyLook::Reason::text);
    EXPECT_EQ(plain.reasonText, QStringLiteral("画面清晰"));
    EXPECT_FALSE(plain.keep) << "kept: only 不要";
    EXPECT_TRUE(plain.exclude);

    // A readable reference gives the comparison button with its status; an unreadable or missing one the
    // plain reason.
    const CardBodyLook compared = look(4);
    EXPECT_EQ(compared.reason, CardBodyLook::Reason::comparison);
    EXPECT_EQ(compared.reasonText, QStringLiteral("同机位相似画面 · 对照 IMG_0005.JPG（待复核）"));
    EXPECT_EQ(compared.reasonHelp, QStringLiteral("并排查看 IMG_0005.JPG 和 IMG_0004.JPG"));
    EXPECT_EQ(compared.reasonAccessible, QStringLiteral("对照择优结果 IMG_0004.JPG"));
    EXPECT_EQ(look(6).reason, CardBodyLook::Reason::text);
    EXPECT_EQ(look(7).reason, CardBodyLook::Reason::text);

    const CardBodyLook unreadable = look(8);
    EXPECT_EQ(unreadable.topics, QStringLiteral("读取异常"));
    EXPECT_FALSE(unreadable.interactive);
    EXPECT_TRUE(cardControls(CardParts {}, unreadable).isEmpty());

    // The deferred button only under review: 5 is; once kept it is not.
    const CardBodyLook deferred = look(5);
    EXPECT_TRUE(deferred.deferred);
    EXPECT_TRUE(deferred.keep && deferred.exclude) << "under review: both";
    desk().choices({ id(5) }, ManualChoice::keep);
    EXPECT_FALSE(look(5).deferred);

    // Under the review filter a readable photo's reason is the review button, "查看复核依据" when empty.
    desk().choices({ id(5) }, ManualChoice::review);
    desk().setFilter(GalleryStatus::review);
    settle();
    EXPECT_EQ(look(4).reason, CardBodyLook::Reason::review);
    EXPECT_EQ(look(4).reasonText, QStringLiteral("画面清晰"));
    EXPECT_EQ(look(4).reasonAccessible, QStringLiteral("复核 IMG_0004.JPG"));
}

TEST_F(CardBodyTest, PaintedControlsActOnTheSelectionOrThePhotoAlone)
{
    openShoot();
    desk().setFilter(GalleryStatus::all);
    settle();
    desk().choices({ id(2), id(3), id(4) }, ManualChoice::exclude);
    view().setMarked({ id(2), id(3), id(4) });
    settle();

    // Stars on a marked card rate every marked photo.
    ASSERT_TRUE(grid()->clickControl(id(2), CardControl::star, 4));
    for (int n : { 2, 3, 4 })
        EXPECT_EQ(rating(*desk().job(), id(n)), 4) << n;
    settle();
    // Keep on a marked card keeps them all and takes them out of the selection.
    ASSERT_TRUE(grid()->clickControl(id(3), CardControl::keep));
    for (int n : { 2, 3, 4 })
        EXPECT_EQ(desk().statusByID.value(id(n)), GalleryStatus::keep) << n;
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_EQ(view().batchNotice(), QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    settle();

    // The colour: three marked photos get the batch notice, one photo none.
    view().setMarked({ id(2), id(3), id(4) });
    view().setBatchNotice(std::nullopt);
    settle();
    const Photo second = desk().photos().value(id(2));
    CardBodyLook marked = cardBodyLook(view(), second, false);
    CardHit colour { CardControl::color };
    Menu menu;
    ASSERT_TRUE(CardActions::fillMenu(menu, view(), second, marked, colour));
    menu.actions()[0]->trigger();
    EXPECT_EQ(view().batchNotice(), QStringLiteral("已批量设置 3 张颜色标记 · Ctrl+Z 可撤销"));
    EXPECT_EQ(desk().job()->finderColors->at(id(4)), FinderColor::red);
    view().setMarked({});
    view().setBatchNotice(std::nullopt);
    CardActions::setColor(view(), FinderColor::blue, cardTargets(view(), id(6)));
    EXPECT_FALSE(view().batchNotice());
    EXPECT_EQ(desk().job()->finderColors->at(id(6)), FinderColor::blue);

    // The "more" menu: restoring the automatic result acts on the photo alone, even in a selection.
    view().setMarked({ id(2), id(3) });
    Menu more;
    CardActions::fillMoreMenu(more, view(), second, cardBodyLook(view(), second, false));
    QStringList titles;
    for (const QAction *action : more.actions())
        titles.append(action->text());
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("100% 局部验片窗"), QStringLiteral("重命名…"), QStringLiteral("送复核"),
            QStringLiteral("对比所选（Y）"), QStringLiteral("恢复自动结果") }));
    more.actions().last()->trigger();
    EXPECT_FALSE(desk().job()->decisions.contains(id(2)));
    EXPECT_TRUE(desk().job()->decisions.contains(id(3)));

    // Topics open the editor on the targets; one photo's topics come switched on.
    ASSERT_TRUE(grid()->clickControl(id(6), CardControl::topics));
    ASSERT_TRUE(view().topicEdit());
    EXPECT_EQ(view().topicEdit()->ids, QSet<QString>({ id(6) }));
    EXPECT_EQ(view().topicEdit()->available, desk().themes());

    // The open-large button and the origin button set the window's presentations.
    ASSERT_TRUE(grid()->clickControl(id(1), CardControl::openLarge));
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, id(1));
    view().setZoomPhoto(std::nullopt);
    ASSERT_TRUE(grid()->clickControl(id(1), CardControl::origin));
    ASSERT_TRUE(view().comparison());
    EXPECT_EQ(view().comparison()->reference, id(1));
    EXPECT_EQ(view().comparison()->candidates, (QList<QString> { id(2), id(3) }));
    view().setComparison(std::nullopt);

    // An unreadable card has no controls.
    EXPECT_FALSE(grid()->clickControl(id(8), CardControl::openLarge));
}

// The footer's control of a card in a burst section, as the grid shows it.
std::optional<CardHit> footerOf(GalleryGrid &grid, const QString &photoID)
{
    for (const auto &[id, hit] : grid.cardControlsShown()) {
        if (id == photoID && hit.control == CardControl::footer)
            return hit;
    }
    return std::nullopt;
}

// IMG_0001 to IMG_0003 are one burst, IMG_0004 to IMG_0006 another, shown in the burst filter's sections.
// The footer keeps a frame of a burst without a kept one, replaces the one kept frame, offers a menu of
// two, and withdraws the keep of a kept frame alone.
TEST_F(CardBodyTest, BurstFootersKeepReplaceAndWithdrawThroughTheGrid)
{
    WeddingJob job = handJob(6);
    job.photos[4].error = QStringLiteral("无法读取");
    openJob(job);
    desk().choices({ id(1), id(2), id(3) }, ManualChoice::exclude);
    desk().setFilter(GalleryStatus::burst);
    settle();
    ASSERT_FALSE(grid()->sections().isEmpty());
    ASSERT_TRUE(grid()->sections().first().inBurst);

    // No kept frame: "保留此张" keeps the frame alone.
    std::optional<CardHit> footer = footerOf(*grid(), id(2));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->accessibleName, QStringLiteral("保留 IMG_0002.JPG"));
    ASSERT_TRUE(grid()->clickControl(id(2), CardControl::footer));
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);
    settle();

    // One kept frame: "替换" puts this frame in its place.
    footer = footerOf(*grid(), id(3));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->toolTip, QStringLiteral("用这张替换 IMG_0002.JPG"));
    EXPECT_EQ(footer->accessibleName, QStringLiteral("用 IMG_0003.JPG 替换 IMG_0002.JPG"));
    ASSERT_TRUE(grid()->clickControl(id(3), CardControl::footer));
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
    settle();

    // Two kept frames: a menu names both; its second item replaces the second.
    desk().choices({ id(2) }, ManualChoice::keep);
    settle();
    footer = footerOf(*grid(), id(1));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->toolTip, QStringLiteral("选择要换下的照片"));
    EXPECT_EQ(footer->accessibleName, QStringLiteral("用 IMG_0001.JPG 替换已保留"));
    ASSERT_TRUE(grid()->clickControl(id(1), CardControl::footer));
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude) << "the menu acts, not the click";
    QMenu *menu = grid()->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("替换 IMG_0002.JPG"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("替换 IMG_0003.JPG"));
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);
    settle();

    // A kept frame's "不留", clicked with the mouse, excludes it alone, even in a selection.
    view().setMarked({ id(1), id(2) });
    settle();
    footer = footerOf(*grid(), id(1));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->toolTip, QStringLiteral("取消这张照片的保留"));
    EXPECT_EQ(footer->accessibleName, QStringLiteral("不留 IMG_0001.JPG"));
    const QRectF rect = footer->rect.translated(0, -grid()->verticalScrollBar()->value());
    ASSERT_TRUE(grid()->viewport()->rect().contains(rect.center().toPoint()));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);
    settle();

    // An unreadable frame's footer says so and holds no control.
    EXPECT_FALSE(footerOf(*grid(), id(5)));
    EXPECT_FALSE(grid()->clickControl(id(5), CardControl::footer));
}

QAccessibleInterface *named(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(QAccessible::Name) == name)
            return parent->child(i);
    }
    return nullptr;
}

TEST_F(CardBodyTest, AssistiveTechnologyNamesCardsAndTheirControlsAndActsOnThem)
{
    openShoot();
    desk().setFilter(GalleryStatus::all);
    settle();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(this->grid());
    ASSERT_NE(grid, nullptr);

    QAccessibleInterface *card = named(grid, QStringLiteral("IMG_0002.JPG"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->actionInterface(), nullptr);
    EXPECT_EQ(card->actionInterface()->actionNames(),
        (QStringList { QAccessibleActionInterface::pressAction(), QStringLiteral("大图预览") }));
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(view().marked(), QSet<QString>({ id(2) }));
    EXPECT_TRUE(card->state().selected);
    settle();
    named(grid, QStringLiteral("IMG_0002.JPG"))->actionInterface()->doAction(QStringLiteral("大图预览"));
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, id(2));
    view().setZoomPhoto(std::nullopt);

    // The painted controls, each named as it says, pressable.
    for (const char *name : { "打开大图 IMG_0001.JPG", "1 星", "不要", "100% 验片", "颜色标记：无",
             "编辑照片主题", "更多照片操作", "替代入选 · 查看 2 张原参考" })
        EXPECT_NE(named(grid, QString::fromUtf8(name)), nullptr) << name;
    QAccessibleInterface *open = named(grid, QStringLiteral("打开大图 IMG_0001.JPG"));
    EXPECT_EQ(open->text(QAccessible::Description), QStringLiteral("打开大图"));
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(view().zoomPhoto());
    EXPECT_EQ(view().zoomPhoto()->path, id(1));
    view().setZoomPhoto(std::nullopt);
    settle();
    EXPECT_EQ(named(grid, QStringLiteral("打开大图 IMG_0008.JPG")), nullptr) << "an unreadable card has none";
}

} // namespace
