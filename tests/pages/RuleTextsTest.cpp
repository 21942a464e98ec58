// The pure parts of the rules form: reading typed counts, the summary line, and which strictness preset
// the stored rules match.
#include "pages/PostScanContent.h"
#include "pages/RuleSummary.h"
#include "pages/StrictnessPreset.h"
#include "pages/TypedInteger.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The result is an optional, so a refused text stays distinct from a typed zero. Both ends of int
// are read, while one step past either end gives nothing: 2147483647 passes and 2147483648 is
// refused, neither wrapped nor clamped. One stray character, a space included, refuses the whole
// text instead of yielding the digits before it.
TEST(TypedInteger, ReadsASignAndAsciiDigitsOnlyWithinInt)
{
    using Expected = std::optional<int>;
    const struct {
        const char16_t *text;
        Expected value;
    } cases[] = {
        { u"250", 250 }, { u"+7", 7 }, { u"-5", -5 }, { u"0", 0 }, { u"-0", 0 }, { u"007", 7 },
        { u"2147483647", std::numeric_limits<int>::max() },
        { u"-2147483648", std::numeric_limits<int>::min() }, { u"2147483648", std::nullopt },
        { u"-2147483649", std::nullopt }, { u"99999999999999999999", std::nullopt }, { u"", std::nullopt },
        { u"+", std::nullopt }, { u"-", std::nullopt }, { u"12a", std::nullopt }, { u" 7", std::nullopt },
        { u"7 ", std::nullopt }, { u"+-1", std::nullopt }, { u"1,000", std::nullopt },
        { u"1.5", std::nullopt }, { u"１２", std::nullopt }, // full-width digits
        { u"٣", std::nullopt }, // another script's digit
    };
    // fromUtf16 gets no length and reads up to the literal's terminating zero. The text is added
    // to a failure because the rows share one assertion.
    for (const auto &c : cases)
        EXPECT_EQ(typedInteger(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

// The fields not set here keep their defaults, among them the same-angle limit of 1 that shows up
// in the summaries below. The upper bound is printed for a range alone, so target and cap leave
// 650 out of their text.
Rules quantity(QuantityMode mode, int count, int upper = 650)
{
    Rules rules;
    rules.quantity = mode;
    rules.count = count;
    rules.upper = upper;
    return rules;
}

// The amount comes first, then topic minimums, the same-angle limit and the burst limit; a wedding
// adds its separate sections, the named sections and the moments. The type decides which parts
// appear, so rules stored for one type can be summarised under another without their foreign
// parts.
TEST(RuleSummary, JoinsItsPartsInOrderByType)
{
    Rules target = quantity(QuantityMode::target, 250);
    target.sameAngleLimit = 2;

    // One set of rules runs under three types: landscape prints both limits, while commerce and
    // plant drop the same-angle limit and keep the burst limit.
    Rules limits;
    limits.sameAngleLimit = 3;
    limits.burstLimit = 2;

    Rules noAngle = quantity(QuantityMode::range, 100, 150);
    noAngle.sameAngleLimit = 0;

    // Bird is written first, yet the summary must name the bride first: the order does not depend
    // on how the map was filled.
    Rules topics = quantity(QuantityMode::cap, 300);
    topics.topicMinimums = std::map<Topic, int> { { Topic::bird, 4 }, { Topic::bride, 2 } };

    // Copied from the topics case, so the cap of 300 and both topic minimums carry over. A
    // same-angle limit of -1 is left out just as 0 is, but a moment minimum of 0 is still printed.
    // Under the wedding portrait type the section and moment parts vanish.
    Rules wedding = topics;
    wedding.weddingMinimum = 3;
    wedding.sameAngleLimit = -1;
    wedding.sectionMinimums
        = std::map<WeddingSection, int> { { WeddingSection::sendOff, 1 }, { WeddingSection::tea, 5 } };
    wedding.momentMinimums
        = std::map<WeddingMoment, int> { { WeddingMoment::toast, 2 }, { WeddingMoment::preparation, 0 } };

    const struct {
        Rules rules;
        ShootingType type;
        const char *summary;
    } cases[] = {
        { target, ShootingType::wedding, "目标 250 张 · 同角度最多 2 张 · 独立环节至少 1 张" },
        { Rules(), ShootingType::general, "不限 · 同角度最多 1 张" },
        { Rules(), ShootingType::animal, "不限" },
        { limits, ShootingType::commerce, "不限 · 同动作连拍最多 2 张" },
        { limits, ShootingType::plant, "不限 · 同动作连拍最多 2 张" },
        { limits, ShootingType::landscape, "不限 · 同角度最多 3 张 · 同动作连拍最多 2 张" },
        { noAngle, ShootingType::portrait, "100–150 张" },
        { topics, ShootingType::event, "最多 300 张 · 新娘至少 2 张 · 飞鸟至少 4 张 · 同角度最多 1 张" },
        { wedding, ShootingType::wedding,
            "最多 300 张 · 新娘至少 2 张 · 飞鸟至少 4 张 · 独立环节至少 3 张 · 敬茶至少 5 张 · 送别至少 1 张 "
            "· "
            "准备与妆造至少 0 张 · 敬酒至少 2 张" },
        { wedding, ShootingType::weddingPortrait, "最多 300 张 · 新娘至少 2 张 · 飞鸟至少 4 张" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ruleSummary(c.rules, c.type), QString::fromUtf8(c.summary))
            << rawValue(c.type).toStdString();
}

// Checking both keys of the returned row catches a lookup that falls back to a neighbour when a
// pair is missing.
TEST(StrictnessPreset, EveryRowIsFoundByItsPresetAndType)
{
    for (StrictnessPreset preset : allCases<StrictnessPreset>()) {
        for (ShootingType type : allCases<ShootingType>()) {
            const StrictnessRow &row = strictnessRow(preset, type);
            EXPECT_EQ(row.preset, preset);
            EXPECT_EQ(row.type, type);
        }
    }
    // 33 is three presets times eleven types; with each pair found above, a larger table would
    // hold a duplicate or a stray row.
    EXPECT_EQ(strictnessRows().size(), 33);
}

// The preset is worked out from the stored modes and the type together. Keep, exclude, review,
// exclude is standard for a plant project, where the first mode is ignored, but matches nothing
// for a child project, where it counts. Rules without chosen modes highlight no preset.
TEST(StrictnessPreset, TheHighlightComparesOnlyTheModesThatTellThePresetsApart)
{
    using enum QualityMode;
    const auto technical = [](QualityRules rules) {
        Rules r;
        r.technicalRules = rules;
        return r;
    };
    using Expected = std::optional<StrictnessPreset>;
    const struct {
        Rules rules;
        ShootingType type;
        Expected preset;
    } cases[] = {
        { Rules(), ShootingType::wedding, std::nullopt },
        { technical({}), ShootingType::wedding, std::nullopt },
        // People's types ignore the misfire mode; the others ignore the eyes.
        { technical({ exclude, exclude, exclude, automatic }), ShootingType::family,
            StrictnessPreset::strict },
        { technical({ review, exclude, review, keep }), ShootingType::general, StrictnessPreset::standard },
        { technical({ keep, exclude, review, exclude }), ShootingType::plant, StrictnessPreset::standard },
        { technical({ keep, exclude, review, exclude }), ShootingType::child, std::nullopt },
        // The loose row of people's types and the standard row of the animal type match themselves.
        { technical({ review, review, review, automatic }), ShootingType::portrait, StrictnessPreset::loose },
        { technical({ ignore, review, review, review }), ShootingType::portrait, std::nullopt },
        { technical({ automatic, review, review, exclude }), ShootingType::animal,
            StrictnessPreset::standard },
        { technical({ automatic, exclude, review, exclude }), ShootingType::animal, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(currentPreset(c.rules, c.type), c.preset) << rawValue(c.type).toStdString();
}

TEST(PostScanContent, FollowsTheTypeTheGroupsAndTheRecognisedTopics)
{
    // The first job has a single group of one photo, which is no set to compare. The second is
    // copied before the append, so the first keeps its lone group while the second gains a pair.
    WeddingJob grouped;
    grouped.groups.append(PhotoGroup { QUuid::createUuid(), { QStringLiteral("a.jpg") } });
    WeddingJob withSets = grouped;
    withSets.groups.append(
        PhotoGroup { QUuid::createUuid(), { QStringLiteral("b.jpg"), QStringLiteral("c.jpg") } });

    // A wedding has something to show even without a job. For a portrait the pair makes the
    // difference, and landscape and commerce show no group sets although the pair is there.
    EXPECT_TRUE(postScanContent(ShootingType::wedding, std::nullopt, {}).any());
    EXPECT_FALSE(postScanContent(ShootingType::portrait, grouped, {}).any());
    EXPECT_TRUE(postScanContent(ShootingType::portrait, withSets, {}).groupSets);
    EXPECT_FALSE(postScanContent(ShootingType::landscape, withSets, {}).any());
    EXPECT_FALSE(postScanContent(ShootingType::commerce, withSets, {}).groupSets);

    // Recognised topics outside the type's themes are left out, the order kept.
    const PostScanContent landscape = postScanContent(
        ShootingType::commerce, std::nullopt, { Topic::bride, Topic::productHero, Topic::bird });
    EXPECT_EQ(landscape.topics, (QList<Topic> { Topic::productHero, Topic::bird }));

    // A chosen topic holds as long as it is still listed; otherwise the first listed one takes its
    // place, and an empty list gives none.
    EXPECT_EQ(currentTopic(std::nullopt, { Topic::bird, Topic::pet }), Topic::bird);
    EXPECT_EQ(currentTopic(Topic::pet, { Topic::bird, Topic::pet }), Topic::pet);
    EXPECT_EQ(currentTopic(Topic::bride, { Topic::bird, Topic::pet }), Topic::bird);
    EXPECT_EQ(currentTopic(Topic::bride, {}), std::nullopt);
}

} // namespace
