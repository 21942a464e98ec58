/*
 * Pins down the values that other code and stored files depend on: raw names, sizes and folders of
 * the targets, the anchors' order, the error sentences and the JSON form of PublishSettings. The
 * JSON tests go through publishSettingsJson() and publishSettingsFromJson(), or change one key of
 * a default object before reading it. Reading gives either complete settings or none, and numbers
 * out of range pass through unchanged.
 */
#include "publish/PublishSettings.h"
#include "model/Json.h"
#include "publish/PublishError.h"
#include "publish/PublishTarget.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(PublishTargetTest, TheFiveTargetsInTheirOrder)
{
    struct Row {
        PublishTarget target;
        // The raw name is the form written into the settings' JSON, so changing one makes settings
        // stored earlier unreadable.
        const char *raw, *title;
        int width, height;
        const char *ratio, *folder, *label;
    };
    const Row rows[] = {
        { PublishTarget::xhs34, "xhs34", "小红书 · 竖版", 1242, 1656, "3:4", "xhs-34", "小红书竖版" },
        { PublishTarget::xhs11, "xhs11", "小红书 · 方图", 1080, 1080, "1:1", "xhs-11", "小红书方图" },
        { PublishTarget::moments45, "moments45", "朋友圈 · 竖版", 1080, 1350, "4:5", "moments-45",
            "朋友圈竖版" },
        { PublishTarget::moments11, "moments11", "朋友圈 · 方图", 1080, 1080, "1:1", "moments-11",
            "朋友圈方图" },
        { PublishTarget::douyin916, "douyin916", "抖音 · 竖屏", 1080, 1920, "9:16", "douyin-916",
            "抖音竖屏" },
    };
    // Stops the test on a wrong count, because the loop indexes both lists by the same number.
    ASSERT_EQ(allCases<PublishTarget>().size(), 5);
    for (qsizetype i = 0; i < 5; ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allCases<PublishTarget>().at(i), row.target);
        EXPECT_EQ(rawValue(row.target), QString::fromUtf8(row.raw));
        // Together with the line above, this proves the round trip from target to raw name and
        // back.
        EXPECT_EQ(fromRawValue<PublishTarget>(QString::fromUtf8(row.raw)), row.target);
        EXPECT_EQ(PublishTargets::title(row.target), QString::fromUtf8(row.title));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(PublishTargets::spec(row.target), (PublishSpec { row.width, row.height }));
        // The ratio is the size in lowest terms: 1242 and 1656 share the divisor 414, which leaves
        // 3:4.
        EXPECT_EQ(PublishTargets::spec(row.target).ratio(), QString::fromUtf8(row.ratio));
        EXPECT_EQ(PublishTargets::folder(row.target), QString::fromUtf8(row.folder));
        EXPECT_EQ(PublishTargets::nameLabel(row.target), QString::fromUtf8(row.label));
    }
    // Raw names are matched with their case. An unknown name gives no value instead of a fallback.
    EXPECT_EQ(fromRawValue<PublishTarget>(QStringLiteral("XHS34")), std::nullopt);
    EXPECT_EQ((PublishSpec { 1920, 1080 }).ratio(), QStringLiteral("16:9"));
}

TEST(PublishTargetTest, AnchorsAndLayoutsTakeExactlyTheirRawValues)
{
    // The order matters as much as the spelling: each name is compared with the anchor at the same
    // place in allCases(), row by row from the top left.
    const QStringList anchors = { "topLeft", "topCenter", "topRight", "middleLeft", "center", "middleRight",
        "bottomLeft", "bottomCenter", "bottomRight" };
    for (qsizetype i = 0; i < anchors.size(); ++i)
        EXPECT_EQ(fromRawValue<PublishAnchor>(anchors.at(i)), allCases<PublishAnchor>().at(i));
    EXPECT_EQ(fromRawValue<PublishAnchor>(QStringLiteral("centre")), std::nullopt);
    EXPECT_EQ(fromRawValue<PublishFit>(QStringLiteral("blur")), PublishFit::blur);
    EXPECT_EQ(fromRawValue<WatermarkConfig::Kind>(QStringLiteral("logo")), std::nullopt);
}

TEST(PublishErrorTest, DescriptionsAreThePhotographersSentences)
{
    EXPECT_EQ(PublishError(PublishError::Kind::unreadable, "a.jpg").message(),
        QStringLiteral("读不出这张图：a.jpg"));
    EXPECT_EQ(PublishError(PublishError::Kind::renderFailed, "无法创建画布").message(),
        QStringLiteral("渲染失败：无法创建画布"));
    EXPECT_EQ(PublishError(PublishError::Kind::writeFailed, "婚礼-01.jpg").message(),
        QStringLiteral("写入失败：婚礼-01.jpg"));
    // This kind is made without a detail, and its sentence ends without the colon that introduces
    // one in the others.
    EXPECT_EQ(PublishError(PublishError::Kind::noTargets).message(), QStringLiteral("没有选择平台"));
}

// Builds a new object on each call, so a test may change or erase keys without affecting the next
// case.
nlohmann::json defaultObject()
{
    return toJson(PublishSettings {});
}

TEST(PublishSettingsTest, DefaultsEncodeAndReadBack)
{
    const PublishSettings defaults;
    EXPECT_EQ(defaults.quality, 0.9);
    EXPECT_EQ(defaults.naming, QStringLiteral("{project}-{platform}-{index}"));
    EXPECT_EQ(defaults.watermark.text, QStringLiteral("bexa photography"));
    EXPECT_EQ(defaults.watermark.anchor, PublishAnchor::bottomRight);

    const nlohmann::json object = defaultObject();
    // Collected into a set because the order of the targets in the array is not part of what is
    // checked.
    std::set<std::string> targets;
    for (const auto &target : object["targets"])
        targets.insert(target.get<std::string>());
    EXPECT_EQ(targets, (std::set<std::string> { "xhs34", "moments45" }));
    // A path that isn't set is left out of the object and not written as null.
    EXPECT_FALSE(object["watermark"].contains("imagePath"));
    // The reader returns an optional, so this comparison fails both on different settings and on
    // no settings.
    EXPECT_EQ(publishSettingsFromJson(publishSettingsJson(defaults)), defaults);

    PublishSettings chosen;
    chosen.targets = { PublishTarget::douyin916 };
    chosen.fit = PublishFit::blur;
    chosen.watermark.kind = WatermarkConfig::Kind::image;
    chosen.watermark.imagePath = QStringLiteral("/照片/logo.png");
    chosen.watermark.opacity = 3; // stored numbers are never clamped
    EXPECT_EQ(publishSettingsFromJson(publishSettingsJson(chosen)), chosen);
}

TEST(PublishSettingsTest, ReadingIsAllOrNothing)
{
    struct Case {
        const char *name;
        std::function<void(nlohmann::json &)> change;
        bool reads;
    };
    const Case cases[] = {
        { "unknown keys are ignored",
            [](nlohmann::json &o) {
                // Extra keys are tolerated at the top level and inside the watermark object alike.
                o["extra"] = 1;
                o["watermark"]["font"] = "x";
            },
            true },
        { "imagePath may be missing", [](nlohmann::json &o) { o["watermark"].erase("imagePath"); }, true },
        { "empty targets", [](nlohmann::json &o) { o["targets"] = nlohmann::json::array(); }, true },
        { "unknown target",
            [](nlohmann::json &o) {
                // The braces make a JSON array of two strings. One unknown name rejects the whole
                // object; the known "xhs34" is not kept by itself.
                o["targets"] = { "xhs34", "weibo" };
            },
            false },
        { "missing margin", [](nlohmann::json &o) { o["watermark"].erase("margin"); }, false },
        { "missing targets", [](nlohmann::json &o) { o.erase("targets"); }, false },
        { "quality as text", [](nlohmann::json &o) { o["quality"] = "0.9"; }, false },
        { "stripLocation as number", [](nlohmann::json &o) { o["stripLocation"] = 1; }, false },
        { "unknown layout", [](nlohmann::json &o) { o["fit"] = "stretch"; }, false },
        { "unknown kind", [](nlohmann::json &o) { o["watermark"]["kind"] = "logo"; }, false },
        { "unknown anchor", [](nlohmann::json &o) { o["watermark"]["anchor"] = "middle"; }, false },
        { "watermark not an object", [](nlohmann::json &o) { o["watermark"] = "none"; }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json object = defaultObject();
        c.change(object);
        EXPECT_EQ(publishSettingsFromJson(writeJson(object)).has_value(), c.reads);
    }
    // JSON cut off in the middle gives no settings and no exception.
    EXPECT_EQ(publishSettingsFromJson("{\"targets\": [\"xhs34\""), std::nullopt);

    nlohmann::json unclamped = defaultObject();
    // An integer in the JSON is accepted for a floating-point field, so 7 is read as well as kept
    // unclamped.
    unclamped["quality"] = 7;
    unclamped["watermark"]["margin"] = -0.5;
    const std::optional<PublishSettings> read = publishSettingsFromJson(writeJson(unclamped));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->quality, 7);
    EXPECT_EQ(read->watermark.margin, -0.5);
    // A valid targets list isn't enough: the keys that are absent are not filled in from the
    // defaults.
    EXPECT_TRUE(publishSettingsFromJson(writeJson(nlohmann::json { { "targets", nlohmann::json::array() } }))
        == std::nullopt);
}

} // namespace
