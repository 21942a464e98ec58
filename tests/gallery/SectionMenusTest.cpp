/*
 * Builds the menus of the grid's section headers and runs their entries against a real view and
 * desk. Each test opens a handmade job, asks SectionMenus for a section's entries, compares titles
 * and enabled states, then calls run on an entry and reads the outcome from the desk or from the
 * view's export request. Titles are worked out when a menu is built, so a test builds it again
 * after a change that should alter them. The final test covers the table that pairs each group
 * with its successor.
 */
#include "GalleryFixture.h"
#include "SimilarityFixtures.h"

#include "gallery/SectionMenus.h"
#include "model/PhotoStatus.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <gtest/gtest.h>

namespace {

using SectionMenusTest = GalleryTest;

QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

QList<QString> ids(std::initializer_list<int> numbers)
{
    QList<QString> all;
    for (int n : numbers)
        all.append(id(n));
    return all;
}

// Submenus are not entered; a test that wants their titles passes the submenu itself.
QStringList titles(const QList<MenuEntry> &entries)
{
    QStringList all;
    for (const MenuEntry &entry : entries)
        all.append(entry.separator ? QStringLiteral("—") : entry.title);
    return all;
}

// Matches by prefix because the rest of a title may carry a file name. The pointer leads into the
// list passed in, so it must not be used after that list is reassigned.
const MenuEntry *titled(const QList<MenuEntry> &entries, const QString &start)
{
    for (const MenuEntry &entry : entries) {
        if (entry.title.startsWith(start))
            return &entry;
    }
    return nullptr;
}

TEST_F(SectionMenusTest, AReviewGroupIsDecidedAroundItsFocusPhoto)
{
    openJob(handJob(12));
    // With nothing marked the focus falls on the first photo, number 4, leaving three of the four
    // to be excluded.
    const ReviewCluster cluster { ReviewTier::important, QStringLiteral("主要人物疑似闭眼"), ids({ 4, 5, 6, 7 }) };
    QList<MenuEntry> menu = SectionMenus::reviewGroup(view(), cluster);
    EXPECT_EQ(titles(menu),
        (QStringList { QStringLiteral("只留首张，其余 3 张排除"), QStringLiteral("—"), QStringLiteral("保留本组 4 张"),
            QStringLiteral("排除本组 4 张") }));

    // The first marked photo of the group, in group order, is the one kept.
    view().setMarked({ id(6), id(7), id(1) });
    menu = SectionMenus::reviewGroup(view(), cluster);
    // Photos 6 and 7 are both marked, yet the title says 1 chosen and 3 excluded: 6 comes first in
    // the group and 7 is excluded with the rest. Photo 1 is marked too but lies outside the
    // cluster, so it plays no part.
    EXPECT_EQ(menu[0].title, QStringLiteral("只留所选 1 张，其余 3 张排除"));
    menu[0].run();
    for (int n : { 4, 5, 7 })
        EXPECT_EQ(desk().statusByID.value(id(n)), GalleryStatus::exclude) << n;
    EXPECT_EQ(desk().statusByID.value(id(6)), GalleryStatus::keep);
    EXPECT_EQ(view().marked(), QSet<QString>({ id(6), id(7), id(1) })) << "the marks stay";
    EXPECT_EQ(view().batchNotice(), std::nullopt);

    // The separator takes index 1, so 2 keeps the whole group and 3 excludes it. Both act on the
    // full group, whatever is marked.
    menu[3].run();
    for (int n : { 4, 5, 6, 7 })
        EXPECT_EQ(desk().job()->decisions.at(id(n)), ManualChoice::exclude) << n;
    menu[2].run();
    EXPECT_EQ(desk().statusByID.value(id(4)), GalleryStatus::keep);
}

TEST_F(SectionMenusTest, AScenesExportTakesThePhotosItShows)
{
    WeddingJob job = handJob(12);
    // The list counts from 0 and the ids from 1, so these two errors make photos 1 and 2
    // unreadable.
    job.photos[0].error = QStringLiteral("文件已损坏");
    job.photos[1].error = QStringLiteral("文件已损坏");
    openJob(job);
    struct Case {
        const char *name;
        QList<QString> scene;
        QList<QString> shown;
        QString title;
        bool enabled;
    };
    // The title depends on whether the whole scene is shown, and the entry is enabled as soon as
    // one shown photo counts as readable. Photo 99 has no record and therefore no error, which is
    // enough to enable the third export of a whole scene. With nothing shown there is nothing to
    // export, so the entry stays but is disabled.
    const QList<Case> cases {
        { "whole", ids({ 3, 4, 5 }), ids({ 3, 4, 5 }), QStringLiteral("导出场景"), true },
        { "part", ids({ 3, 4, 5, 6 }), ids({ 4 }), QStringLiteral("导出当前场景显示的照片"), true },
        { "all unreadable", ids({ 1, 2 }), ids({ 1, 2 }), QStringLiteral("导出场景"), false },
        { "a photo the project lacks counts as readable", ids({ 1, 2, 99 }), ids({ 1, 2, 99 }),
            QStringLiteral("导出场景"), true },
        { "nothing shown", ids({ 3 }), {}, QStringLiteral("导出当前场景显示的照片"), false },
    };
    for (const Case &row : cases) {
        const SceneSection section { .scene = { row.scene }, .number = 1, .photoIDs = row.shown };
        const QList<MenuEntry> menu = SectionMenus::scene(view(), section);
        ASSERT_EQ(menu.size(), 1) << row.name;
        EXPECT_EQ(menu[0].title, row.title) << row.name;
        EXPECT_EQ(menu[0].enabled, row.enabled) << row.name;
    }
    // Only the shown photos 4 and 6 reach the request; 3 and 5 belong to the scene but are left
    // out.
    SectionMenus::scene(view(), { .scene = { ids({ 3, 4, 5, 6 }) }, .photoIDs = ids({ 4, 6 }) })[0].run();
    ASSERT_TRUE(view().exportRequest());
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>({ id(4), id(6) }));
}

TEST_F(SectionMenusTest, ASimilarGroupOffersExportPortraitLimitAndMerge)
{
    // Photo 1 is a formal group portrait; groups [1, 2, 4], [7, 8, 10] and [11, 12] are stored.
    WeddingJob job = handJob(12);
    // Three faces of equal size at nearly the same height are what make this photo count as a
    // formal portrait, and so give its group the limit entry.
    job.photos[0].faces = { Fixtures::face(0.1, 0.4, 0.08, 0.1), Fixtures::face(0.4, 0.42, 0.08, 0.1),
        Fixtures::face(0.7, 0.4, 0.08, 0.1) };
    job.groups = { PhotoGroup { .photos = ids({ 1, 2, 4 }) }, PhotoGroup { .photos = ids({ 7, 8, 10 }) },
        PhotoGroup { .photos = ids({ 11, 12 }) } };
    // Makes photos 7 and 8 unreadable, while photo 10 of the same group stays readable.
    job.photos[6].error = QStringLiteral("文件已损坏");
    job.photos[7].error = QStringLiteral("文件已损坏");
    openJob(job);
    const PhotoGroup first = job.groups[0];
    const auto section = [](const PhotoGroup &group, const QList<QString> &shown) {
        return BurstSection { .group = group, .number = 1, .photoIDs = shown };
    };

    QList<MenuEntry> menu = SectionMenus::similarGroup(view(), section(first, first.photos), job.groups[1]);
    EXPECT_EQ(titles(menu),
        (QStringList { QStringLiteral("导出本组"), QStringLiteral("合影上限 2 张"),
            QStringLiteral("与下一组（IMG_0007.JPG）合并") }));
    QStringList limits;
    for (int n = 1; n <= 8; ++n)
        limits.append(QStringLiteral("本组最多 %1 张").arg(n));
    EXPECT_EQ(titles(menu[1].submenu), limits);
    // The submenu runs from 1 to 8, so index 4 sets a limit of 5. The menu is built anew to read
    // the changed title.
    menu[1].submenu[4].run();
    EXPECT_EQ(SectionMenus::similarGroup(view(), section(first, first.photos), job.groups[1])[1].title,
        QStringLiteral("合影上限 5 张"));

    // Shown in part: the shown photos are delivered, and a group shown in part merges with nothing.
    menu = SectionMenus::similarGroup(view(), section(first, ids({ 1, 4 })), job.groups[1]);
    EXPECT_EQ(titles(menu), (QStringList { QStringLiteral("导出本组显示的照片"), QStringLiteral("合影上限 5 张") }));
    menu[0].run();
    EXPECT_EQ(view().exportRequest()->selection, QSet<QString>({ id(1), id(4) }));

    // No formal portrait, no limit; every shown photo unreadable, no export; the last group, no merge.
    menu = SectionMenus::similarGroup(view(), section(job.groups[1], ids({ 7, 8 })), job.groups[2]);
    EXPECT_EQ(titles(menu), QStringList { QStringLiteral("导出本组显示的照片") });
    // Photo 10 is readable but not shown, so it does not enable the export.
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_EQ(titles(SectionMenus::similarGroup(view(), section(job.groups[2], job.groups[2].photos), std::nullopt)),
        QStringList { QStringLiteral("导出本组") });

    // A group the job doesn't store (found from neighbouring frames) offers the export alone.
    const PhotoGroup found { .photos = first.photos };
    // This group repeats the first group's photos but has an id of its own. Stored groups are
    // therefore recognised by id, and equal photos do not earn it the limit or the merge.
    EXPECT_EQ(titles(SectionMenus::similarGroup(view(), section(found, found.photos), job.groups[1])),
        QStringList { QStringLiteral("导出本组") });
    // Nor does it merge with one.
    EXPECT_EQ(SectionMenus::similarGroup(view(), section(job.groups[2], job.groups[2].photos), found).size(), 1);
    // The id belongs to a stored group, but without photos there is no first photo to name in the
    // title, so the merge is not offered.
    EXPECT_EQ(SectionMenus::similarGroup(view(), section(job.groups[2], job.groups[2].photos),
                  PhotoGroup { .id = job.groups[1].id })
                  .size(),
        1)
        << "an empty next group";

    // The next group's first photo is named as the photographer renamed it; the merge joins them.
    const Photo seventh = desk().photos().value(id(7));
    // Photo 11 leads the third group. Only the stem is replaced, so the title below still ends in
    // .JPG.
    ASSERT_TRUE(desk().rename(desk().photos().value(id(11)), QStringLiteral("合影-右")));
    menu = SectionMenus::similarGroup(view(), section(job.groups[1], job.groups[1].photos), job.groups[2]);
    ASSERT_TRUE(titled(menu, QStringLiteral("与下一组")));
    EXPECT_EQ(titled(menu, QStringLiteral("与下一组"))->title, QStringLiteral("与下一组（合影-右.JPG）合并"));
    titled(menu, QStringLiteral("与下一组"))->run();
    // Three groups become two, and the merged one keeps the second place with its own photos
    // first. The assertion also guards the index used next.
    ASSERT_EQ(desk().job()->groups.size(), 2);
    EXPECT_EQ(desk().job()->groups[1].photos, ids({ 7, 8, 10, 11, 12 }));
    Q_UNUSED(seventh);
}

TEST(SectionMenusTableTest, EachGroupIsFollowedByTheNextOfAllGroups)
{
    const QList<PhotoGroup> groups { PhotoGroup { .photos = ids({ 1 }) }, PhotoGroup { .photos = ids({ 2 }) },
        PhotoGroup { .photos = ids({ 3 }) } };
    // The table is keyed by group id. Three groups give two entries, because the last has no
    // successor and therefore no key.
    const QHash<QUuid, PhotoGroup> next = SectionMenus::nextGroups(groups);
    EXPECT_EQ(next.size(), 2);
    EXPECT_EQ(next.value(groups[0].id), groups[1]);
    EXPECT_EQ(next.value(groups[1].id), groups[2]);
    EXPECT_FALSE(next.contains(groups[2].id));
    EXPECT_TRUE(SectionMenus::nextGroups({}).isEmpty());
}

} // namespace
