/*
 * Checks the Rules record in two parts. The RulesJson tests send it through toJson and readRules,
 * covering the required keys, the optional ones and the path carried by a JsonError when the input
 * is malformed. The RulesChecks tests build records directly and ask for validity, the notice
 * about a kept count, the label, and the values that stand in for unset optional fields. Reading
 * and validity are separate: readRules accepts numbers out of range, and valid must be called to
 * refuse them.
 */
#include "model/Rules.h"
#include "model/Json.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

Rules readText(const char *text)
{
    const nlohmann::json object = parseJson(QByteArray(text));
    // The name given here starts the path in a JsonError, as in rules.topicMinimums[2].
    return readRules(JsonIn(object, "rules"));
}

// The eight required keys of a new rules record, followed by `extra` keys.
QByteArray withDefaults(const char *extra = "")
{
    // extra lands just before the closing brace, so it must begin with a comma to keep the text
    // valid JSON.
    return QByteArray(
               R"({"quantity": "不限", "count": 600, "upper": 650, "blur": "按婚礼默认", "bw": "按婚礼默认",
        "bothVersions": false, "details": "正常保留", "note": "")")
        + extra + "}";
}

TEST(RulesJson, NewRulesWriteExactlyTheirEightRequiredKeys)
{
    // An unset optional field is left out of the output, and a missing optional key reads back as
    // unset. Writing defaults for such fields would break the first check.
    EXPECT_EQ(toJson(Rules {}), parseJson(withDefaults()));
    EXPECT_EQ(readText(withDefaults()), Rules {});
}

TEST(RulesJson, EveryFieldSurvivesWriteAndRead)
{
    Rules rules;
    rules.quantity = QuantityMode::range;
    rules.count = 500;
    rules.upper = 650;
    rules.blur = CreativeMode::prefer;
    rules.bw = CreativeMode::review;
    rules.bothVersions = true;
    rules.details = DetailMode::fewer;
    rules.note = QStringLiteral("敬茶多留\n不要闭眼");
    // false here and the 0 for sameAngleLimit below are set values. They must be written like the
    // others and not be mistaken for unset fields.
    rules.usesNote = false;
    rules.burstLimit = 2;
    rules.fillWithSimilar = true;
    rules.normalizeSceneScores = false;
    rules.useExplicitSwaps = true;
    rules.concurrentReads = 6;
    rules.inspectGroupFaces = true;
    rules.sameAngleLimit = 0;
    rules.formalGroupLimit = 3;
    rules.weddingMinimum = 2;
    rules.momentMinimums = { { WeddingMoment::tea, 3 }, { WeddingMoment::entrance, 2 } };
    rules.topicMinimums = { { Topic::bride, 10 } };
    rules.sectionMinimums = { { WeddingSection::sendOff, 1 } };
    // The order is eyes, focus, exposure, misfire. The four modes differ, so a mix-up between two
    // keys would show.
    rules.technicalRules
        = QualityRules { QualityMode::review, QualityMode::exclude, QualityMode::ignore, QualityMode::keep };
    rules.emptyScenes = DetailMode::more;
    rules.subjectPreferences = { { Topic::bird, DetailMode::more } };
    rules.doubleExposure = CreativeMode::prefer;
    rules.highKey = CreativeMode::review;

    const nlohmann::json written = toJson(rules);
    // 8 required keys plus the 18 optional ones set above. A further optional field needs a value
    // above and a higher count here.
    EXPECT_EQ(written.size(), 26u);
    EXPECT_EQ(written["subjectPreferences"], parseJson(R"(["飞鸟", "多留"])"));
    EXPECT_EQ(written["technicalRules"], parseJson(R"({"eyes": "送待复核", "focus": "直接排除",
        "exposure": "仅作参考", "misfire": "移入已保留"})"));
    // Going through text also covers the escaping of the line break in the note.
    const nlohmann::json reread = parseJson(writeJson(written));
    EXPECT_EQ(readRules(JsonIn(reread)), rules);
}

TEST(RulesJson, MapsAreFlatArraysComparedByContent)
{
    // Keys and values alternate in one array. The pairs are reversed in the second record, and the
    // maps must still compare equal.
    const Rules a = readText(withDefaults(R"(, "momentMinimums": ["敬茶", 3, "入场", 2],
        "topicMinimums": ["新娘", 4, "新郎", 5])"));
    const Rules b = readText(withDefaults(R"(, "momentMinimums": ["入场", 2, "敬茶", 3],
        "topicMinimums": ["新郎", 5, "新娘", 4])"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.momentMinimums,
        (std::map<WeddingMoment, int> { { WeddingMoment::tea, 3 }, { WeddingMoment::entrance, 2 } }));

    // An empty array is a map that is set but has no entries. It differs from a missing key and
    // has to be written back as an empty array.
    const Rules empty = readText(withDefaults(R"(, "momentMinimums": [])"));
    ASSERT_TRUE(empty.momentMinimums.has_value());
    EXPECT_TRUE(empty.momentMinimums->empty());
    EXPECT_NE(empty, Rules {});
    EXPECT_EQ(toJson(empty)["momentMinimums"], nlohmann::json::array());

    // When a key repeats, the later pair replaces the earlier one, so 1 remains.
    const Rules repeated = readText(withDefaults(R"(, "momentMinimums": ["敬茶", 3, "敬茶", 1])"));
    EXPECT_EQ(repeated.momentMinimums, (std::map<WeddingMoment, int> { { WeddingMoment::tea, 1 } }));

    // null counts as a missing key for an optional field, not as an error.
    const Rules nulls = readText(withDefaults(R"(, "momentMinimums": null, "technicalRules": null)"));
    EXPECT_EQ(nulls, Rules {});
}

TEST(RulesJson, RefusesIncompleteOrMalformedRules)
{
    // The path must point at the narrowest place that is wrong. A bad key or value in a flat array
    // gives its index, while an object in place of the array, or an odd number of elements, gives
    // the array itself. A missing key is named as if it were there, as with misfire. In the second
    // case the quantity text is unknown and upper is missing too, and quantity is the one
    // reported.
    const struct {
        QByteArray text;
        const char *path;
    } cases[] = {
        { R"({"quantity": "范围", "count": 600, "upper": 650, "blur": "按婚礼默认", "bw": "按婚礼默认",
            "bothVersions": false, "details": "正常保留", "note": ""})",
            "rules.quantity" },
        { R"({"quantity": "目标 N 张", "count": 600, "blur": "按婚礼默认", "bw": "按婚礼默认",
            "bothVersions": false, "details": "正常保留", "note": ""})",
            "rules.quantity" },
        { R"({"quantity": "约 N 张", "count": 600, "blur": "按婚礼默认", "bw": "按婚礼默认",
            "bothVersions": false, "details": "正常保留", "note": ""})",
            "rules.upper" },
        { withDefaults(R"(, "subjectPreferences": {"飞鸟": "多留"})"), "rules.subjectPreferences" },
        { withDefaults(R"(, "subjectPreferences": ["飞鸟", "多"])"), "rules.subjectPreferences[1]" },
        { withDefaults(R"(, "topicMinimums": ["新娘", 3, "路人", 1])"), "rules.topicMinimums[2]" },
        { withDefaults(R"(, "sectionMinimums": ["烟花", 3, "送别"])"), "rules.sectionMinimums" },
        { withDefaults(R"(, "momentMinimums": ["敬茶", "3"])"), "rules.momentMinimums[1]" },
        { withDefaults(
              R"(, "technicalRules": {"eyes": "自动判断", "focus": "自动判断", "exposure": "自动判断"})"),
            "rules.technicalRules.misfire" },
        { withDefaults(R"(, "burstLimit": 2.5)"), "rules.burstLimit" },
        { withDefaults(R"(, "usesNote": 0)"), "rules.usesNote" },
    };
    for (const auto &c : cases) {
        try {
            // A read that succeeds goes on to ADD_FAILURE. An exception of another type is not
            // caught here and ends the whole test, leaving later cases unchecked.
            readText(c.text.constData());
            ADD_FAILURE() << "read " << c.text.toStdString();
        } catch (const JsonError &error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(c.path)) << c.text.toStdString();
        }
    }
    // Out-of-range numbers read; validity is a separate question.
    const Rules loose = readText(R"({"quantity": "最多 N 张", "count": -3, "upper": 650, "blur": "按婚礼默认",
        "bw": "按婚礼默认", "bothVersions": false, "details": "正常保留", "note": "", "burstLimit": 500})");
    // Both numbers are kept as written, not clamped. Each would make the rules invalid by itself:
    // a cap needs a count of at least 1, and the burst limit ends at 99.
    EXPECT_EQ(loose.count, -3);
    EXPECT_EQ(loose.burstLimit, 500);
    EXPECT_FALSE(loose.valid());
}

Rules quantityRules(QuantityMode mode, int count, int upper = 650)
{
    Rules rules;
    rules.quantity = mode;
    rules.count = count;
    rules.upper = upper;
    return rules;
}

TEST(RulesChecks, Validity)
{
    // New rules have an unlimited quantity, which is valid at any count, so the changed field
    // alone decides the result.
    const auto with = [](auto change) {
        Rules rules;
        change(rules);
        return rules;
    };
    // Outside unlimited mode the count starts at 1, and a range may have equal ends but not
    // reversed ones. The burst limit runs from 1 to 99. A same-angle limit may be 0, while a
    // formal group limit may not. The cases sit next to these borders, so moving one by a single
    // step fails a row.
    const struct {
        const char *what;
        Rules rules;
        bool valid;
    } cases[] = {
        { "unlimited ignores count and upper", quantityRules(QuantityMode::unlimited, -5, -10), true },
        { "range 600-599", quantityRules(QuantityMode::range, 600, 599), false },
        { "range 600-600", quantityRules(QuantityMode::range, 600, 600), true },
        { "range from 0", quantityRules(QuantityMode::range, 0, 10), false },
        { "range from 1", quantityRules(QuantityMode::range, 1, 1), true },
        { "target 0", quantityRules(QuantityMode::target, 0), false },
        { "target 1", quantityRules(QuantityMode::target, 1), true },
        { "cap 0", quantityRules(QuantityMode::cap, 0), false },
        { "unlimited 0", quantityRules(QuantityMode::unlimited, 0), true },
        { "burst 0", with([](Rules &r) { r.burstLimit = 0; }), false },
        { "burst 1", with([](Rules &r) { r.burstLimit = 1; }), true },
        { "burst 99", with([](Rules &r) { r.burstLimit = 99; }), true },
        { "burst 100", with([](Rules &r) { r.burstLimit = 100; }), false },
        { "same angle 0", with([](Rules &r) { r.sameAngleLimit = 0; }), true },
        { "same angle -1", with([](Rules &r) { r.sameAngleLimit = -1; }), false },
        { "formal group 0", with([](Rules &r) { r.formalGroupLimit = 0; }), false },
        { "wedding minimum 0", with([](Rules &r) { r.weddingMinimum = 0; }), true },
        { "wedding minimum 100", with([](Rules &r) { r.weddingMinimum = 100; }), false },
        { "moment minimum -1", with([](Rules &r) {
             // A map is refused for a value in it, even when its other fields are fine. -1 is just
             // below the lowest accepted minimum.
             r.momentMinimums = { { WeddingMoment::tea, -1 } };
         }),
            false },
        { "moment minimum 100", with([](Rules &r) {
             r.momentMinimums = { { WeddingMoment::tea, 100 } };
         }),
            false },
        { "topic minimum 100", with([](Rules &r) {
             r.topicMinimums = { { Topic::bride, 100 } };
         }),
            false },
        { "section minimum -1", with([](Rules &r) {
             r.sectionMinimums = { { WeddingSection::tea, -1 } };
         }),
            false },
        { "minimums 0 and 99", with([](Rules &r) {
             // Both accepted ends, 0 and 99, in two different maps of the same record.
             r.momentMinimums = { { WeddingMoment::tea, 0 } };
             r.sectionMinimums = { { WeddingSection::tea, 99 } };
         }),
            true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rules.valid(), c.valid) << c.what;
}

TEST(RulesChecks, CountNoticeAndQuantityLabel)
{
    // A target reports any difference, a range only what lies outside its ends, which count as
    // inside, and a cap only an excess: 301 against 300 is 1 over. In range mode count is the
    // lower end. The last row needs 64-bit arithmetic, as 2147483647 - (-2147483648) = 4294967295
    // does not fit in int.
    const struct {
        Rules rules;
        int kept;
        std::optional<QString> notice;
    } notices[] = {
        { quantityRules(QuantityMode::target, 600), 612, QStringLiteral("比目标多 12 张") },
        { quantityRules(QuantityMode::target, 600), 590, QStringLiteral("离目标差 10 张") },
        { quantityRules(QuantityMode::target, 600), 600, std::nullopt },
        { quantityRules(QuantityMode::range, 500, 600), 620, QStringLiteral("比范围上限多 20 张") },
        { quantityRules(QuantityMode::range, 500, 600), 499, QStringLiteral("比范围下限少 1 张") },
        { quantityRules(QuantityMode::range, 500, 600), 500, std::nullopt },
        { quantityRules(QuantityMode::range, 500, 600), 600, std::nullopt },
        { quantityRules(QuantityMode::cap, 300), 300, std::nullopt },
        { quantityRules(QuantityMode::cap, 300), 301, QStringLiteral("超出交付上限 1 张") },
        { quantityRules(QuantityMode::unlimited, 1), 5000, std::nullopt },
        { quantityRules(QuantityMode::target, -2147483647 - 1), 2147483647,
            QStringLiteral("比目标多 4294967295 张") },
    };
    for (const auto &n : notices)
        EXPECT_EQ(n.rules.countNotice(n.kept), n.notice) << n.kept;

    EXPECT_EQ(quantityRules(QuantityMode::unlimited, 1).quantityLabel(), QStringLiteral("不限"));
    EXPECT_EQ(quantityRules(QuantityMode::target, 600).quantityLabel(), QStringLiteral("目标 600 张"));
    // The range label joins its ends with U+2013, not a hyphen, so a plain minus sign would fail
    // here.
    EXPECT_EQ(quantityRules(QuantityMode::range, 500, 650).quantityLabel(),
        QStringLiteral("500") + QChar(0x2013) + QStringLiteral("650 张"));
    EXPECT_EQ(quantityRules(QuantityMode::cap, 300).quantityLabel(), QStringLiteral("最多 300 张"));
}

TEST(RulesChecks, DefaultsBehindOptionalFields)
{
    Rules rules;
    EXPECT_EQ(rules.quality(),
        (QualityRules { QualityMode::automatic, QualityMode::automatic, QualityMode::automatic,
            QualityMode::automatic }));
    // With nothing set, these getters answer 1 while the optional fields themselves stay empty.
    EXPECT_EQ(rules.maxPerAngle(), 1);
    EXPECT_EQ(rules.minimum(WeddingMoment::tea), 1);
    EXPECT_EQ(rules.minimumPerMoment(), 1);

    rules.technicalRules = QualityRules { QualityMode::exclude, QualityMode::automatic,
        QualityMode::automatic, QualityMode::review };
    // A stored 0 must come back as 0; a test for truth in place of presence would turn it into the
    // default of 1.
    rules.sameAngleLimit = 0;
    rules.momentMinimums = { { WeddingMoment::tea, 0 } };
    rules.weddingMinimum = 3;
    EXPECT_EQ(rules.quality(), *rules.technicalRules);
    EXPECT_EQ(rules.maxPerAngle(), 0);
    // A moment's own entry wins, even when it is 0 and weddingMinimum is 3. vows has no entry and
    // falls back to 3, and without weddingMinimum it would fall to 1.
    EXPECT_EQ(rules.minimum(WeddingMoment::tea), 0);
    EXPECT_EQ(rules.minimum(WeddingMoment::vows), 3);
    EXPECT_EQ(rules.minimumPerMoment(), 3);
}

} // namespace
