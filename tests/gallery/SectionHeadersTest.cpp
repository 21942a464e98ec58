/*
 * Checks the wording of the grid's section headers and the choice of which sections the grid
 * shows. Review clusters, scenes and similar groups are built by hand and passed to a header
 * function, whose texts, identifier and menu title are compared with literals. The later cases
 * fill several kinds of section at once and check which kind gridSections picks. Nothing here
 * needs a window or a workspace, but the scene test changes the process's time zone and has to
 * settle it again at the end.
 */
#include "gallery/GridSections.h"
#include "gallery/SectionHeaders.h"
#include "model/StoredDate.h"

#include "ScopedEnv.h"

#include <QDateTime>
#include <QTimeZone>

#include <QList>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Flattens a header to its strings in display order, leaving fonts, colours and symbols to
// separate checks.
QStringList texts(const SectionHeader &header)
{
    QStringList all;
    for (const HeaderText &text : header.texts)
        all.append(text.text);
    return all;
}

// A stored date of 2024-05-01 at a camera clock reading.
double at(int hour, int minute, double second = 0)
{
    // Building the reading in UTC makes the stored value stand for the camera's wall clock,
    // independent of the computer's zone. Seconds are added afterwards because they may be
    // fractional, as in 59.9.
    const QDateTime clock(QDate(2024, 5, 1), QTime(hour, minute), QTimeZone::utc());
    return StoredDate::fromUnixSeconds(double(clock.toSecsSinceEpoch())) + second;
}

// Counts from 1, so ids(3) gives p1, p2 and p3. Lists of different lengths share their first ids,
// which the tests use to show part of a group.
QList<QString> ids(int count, const QString &prefix = QStringLiteral("p"))
{
    QList<QString> all;
    for (int i = 1; i <= count; ++i)
        all.append(prefix + QString::number(i));
    return all;
}

TEST(SectionHeadersTest, ReviewClustersAreTitledByTierReasonAndCount)
{
    struct Case {
        ReviewCluster cluster;
        QString title;
        QString menu;
    };
    // The count in the title is the cluster's size. A cluster of one photo expects an empty menu
    // title, since there is no group to decide.
    const QList<Case> cases {
        { { ReviewTier::important, QStringLiteral("主要人物疑似闭眼"), ids(4) },
            QStringLiteral("优先核对 · 主要人物疑似闭眼 · 4 张"), QStringLiteral("整组决定") },
        { { ReviewTier::compare, QStringLiteral("人工核对"), ids(2) }, QStringLiteral("对照判断 · 人工核对 · 2 张"),
            QStringLiteral("整组决定") },
        { { ReviewTier::later, QStringLiteral("抓拍时张嘴、眼窄，可对照邻帧"), ids(1) },
            QStringLiteral("可稍后看 · 抓拍时张嘴、眼窄，可对照邻帧 · 1 张"), QString() },
    };
    for (const Case &row : cases) {
        const SectionHeader header = reviewHeader(row.cluster);
        EXPECT_EQ(texts(header), QStringList { row.title });
        EXPECT_EQ(header.menuTitle, row.menu) << "the menu from two photos";
        EXPECT_TRUE(header.identifier.isEmpty());
        EXPECT_TRUE(header.texts[0].font.bold());
    }
}

TEST(SectionHeadersTest, SceneHeadersCountTheWholeSceneAndShowTheCameraClock)
{
    // Of twenty photos two are kept and one is under review, while the section below shows only
    // the first four. The expected kept count of 2 thus includes the eighth photo, which is not
    // shown.
    const QList<QString> scene = ids(20);
    QHash<QString, GalleryStatus> status;
    status.insert(scene[0], GalleryStatus::keep);
    status.insert(scene[7], GalleryStatus::keep); // kept, though the filter hides it
    status.insert(scene[8], GalleryStatus::review);
    struct Case {
        const char *name;
        std::optional<double> started;
        std::optional<double> ended;
        QString span;
    };
    // Times are cut to the minute, not rounded: 14:47:59.9 reads 14:47. Start and end within one
    // minute collapse to a single time, and adding 86400 seconds moves the end past midnight to
    // the next day. If either end is missing, the header says there is no capture time.
    const QList<Case> cases {
        { "a span", at(14, 5), at(14, 47, 59.9), QStringLiteral("14:05–14:47") },
        { "one minute", at(14, 5, 1), at(14, 5, 58), QStringLiteral("14:05") },
        { "midnight", at(23, 59, 30), at(0, 0, 30) + 86400, QStringLiteral("23:59–00:00") },
        { "no end", at(9, 0), std::nullopt, QStringLiteral("无拍摄时间") },
        { "no start", std::nullopt, at(9, 0), QStringLiteral("无拍摄时间") },
    };
    // The camera's clock whatever the computer's zone.
    for (const char *zone : { "Asia/Shanghai", "America/New_York", "UTC" }) {
        const ScopedEnv tz("TZ", zone);
        // The C library may keep the zone it read earlier, so it has to be told after each change
        // of TZ.
        tzset();
        for (const Case &row : cases) {
            const SceneSection section { .scene = { scene, row.started, row.ended },
                .number = 3,
                .photoIDs = { scene[0], scene[1], scene[2], scene[3] } };
            const SectionHeader header = sceneHeader(section, status);
            EXPECT_EQ(texts(header),
                (QStringList { QStringLiteral("场景 3"), row.span, QStringLiteral("4 张连拍 · 场景共 20 张"),
                    QStringLiteral("场景已留 2 张") }))
                << row.name << " in " << zone;
            EXPECT_EQ(header.identifier, QStringLiteral("capture-scene-3"));
            EXPECT_EQ(header.menuTitle, QStringLiteral("场景操作"));
        }
    }
    // The last ScopedEnv has left its scope here, so this makes the C library read TZ as it now
    // stands for the tests that follow.
    tzset();

    const SceneSection none { .scene = { ids(2), at(8, 0), at(8, 1) }, .number = 1, .photoIDs = ids(2) };
    const SectionHeader header = sceneHeader(none, {});
    EXPECT_EQ(header.texts[3].text, QStringLiteral("场景已留 0 张")) << "ids without a status don't count";
    // The status map still holds two kept photos, so this compares the colour for a count of 0
    // with the colour for 2.
    EXPECT_NE(header.texts[3].color, sceneHeader(SceneSection { .scene = { scene }, .photoIDs = scene }, status).texts[3].color)
        << "mint only above 0";
}

TEST(SectionHeadersTest, SimilarGroupHeadersTellWhatTheyShow)
{
    const PhotoGroup group { .photos = ids(6) };
    struct Case {
        QList<QString> shown;
        QList<QString> kept;
        QStringList texts;
    };
    const QList<Case> cases {
        { ids(6), { QStringLiteral("p2") }, { QStringLiteral("第 2 组"), QStringLiteral("6 张"), QStringLiteral("已保留 1 张") } },
        { ids(4), {}, { QStringLiteral("第 2 组"), QStringLiteral("显示 4/6 张"), QStringLiteral("已保留 0 张") } },
    };
    // The total comes from the stored group and the shown count from the section: six of six reads
    // as a plain 6, four of six as 4/6. The kept count follows keptIDs, as no statuses are passed.
    for (const Case &row : cases) {
        const SectionHeader header
            = similarHeader(BurstSection { .group = group, .number = 2, .photoIDs = row.shown, .keptIDs = row.kept });
        EXPECT_EQ(texts(header), row.texts);
        EXPECT_EQ(header.texts[0].symbol, QStringLiteral("square.on.square"));
        EXPECT_EQ(header.identifier, QStringLiteral("burst-group-2"));
        EXPECT_EQ(header.menuTitle, QStringLiteral("本组操作"));
    }
}

TEST(SectionHeadersTest, TheFirstKindOfSectionWinsAndTheScrollKeyNamesItsFilters)
{
    const ReviewCluster cluster { ReviewTier::compare, QStringLiteral("人工核对"), ids(2) };
    const SceneSection scene { .scene = { ids(3) }, .number = 1, .photoIDs = ids(3) };
    const BurstSection similar { .group = { .photos = ids(2) }, .number = 1, .photoIDs = ids(2) };
    struct Case {
        const char *name;
        GallerySections gallery;
        QList<GridSection::Kind> kinds;
        bool inBurst;
    };
    // Each case drops the kind that won the case before, so the order of preference is reviews,
    // scenes, similar groups and then the flat list. A flat section is not in a burst even with
    // showingBursts set, and an empty gallery gives no section at all.
    const QList<Case> cases {
        { "reviews first", { .ids = ids(3), .reviews = { cluster, cluster }, .scenes = { scene }, .similarGroups = { similar } },
            { GridSection::Kind::review, GridSection::Kind::review }, false },
        { "then scenes", { .ids = ids(3), .scenes = { scene }, .similarGroups = { similar }, .showingBursts = true },
            { GridSection::Kind::scene }, true },
        { "then similar groups", { .ids = ids(2), .similarGroups = { similar }, .showingBursts = true },
            { GridSection::Kind::similar }, true },
        { "else flat", { .ids = ids(3), .showingBursts = true }, { GridSection::Kind::flat }, false },
        { "nothing", {}, {}, false },
    };
    for (const Case &row : cases) {
        const QList<GridSection> sections = gridSections(row.gallery, {});
        QList<GridSection::Kind> kinds;
        for (const GridSection &section : sections) {
            kinds.append(section.kind);
            EXPECT_EQ(section.inBurst, row.inBurst) << row.name;
            EXPECT_EQ(section.header.has_value(), section.kind != GridSection::Kind::flat) << row.name;
        }
        EXPECT_EQ(kinds, row.kinds) << row.name;
    }
    EXPECT_EQ(gridSections({ .ids = ids(3) }, {})[0].ids, ids(3));
    // The source is the section's index in the list it was built from, so the second cluster gives
    // 1.
    EXPECT_EQ(gridSections({ .ids = ids(2), .reviews = { cluster, cluster } }, {})[1].source, 1);

    // The key joins the words for status, topic and colour in that order and leaves out a filter
    // that is not set.
    EXPECT_EQ(gridScrollKey(GalleryStatus::keep, std::nullopt, std::nullopt), QStringLiteral("已保留"));
    EXPECT_EQ(gridScrollKey(GalleryStatus::burst, Topic::couple, FinderColor::red),
        QStringLiteral("连拍") + rawValue(Topic::couple) + QStringLiteral("红色"));
    EXPECT_EQ(gridScrollKey(GalleryStatus::all, std::nullopt, FinderColor::gray), QStringLiteral("已筛选灰色"));
}

} // namespace
