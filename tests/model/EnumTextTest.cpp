/*
 * Checks the stored texts, display names and lookups of the model's enumerations, and the sorting
 * of pixel sizes into frame ratios. One typed test runs the same round trip, from case to text and
 * back, over each enumeration in TextEnums. The other tests pin down what a general loop cannot
 * show: exact matching, texts shared between enumerations, and display names that differ from
 * stored texts. ReviewTier is tested apart because its raw values are integers.
 */
#include "model/FinderColor.h"
#include "model/FrameDirection.h"
#include "model/FrameRatio.h"
#include "model/GalleryStatus.h"
#include "model/ManualChoice.h"
#include "model/PhotoColor.h"
#include "model/ProposalState.h"
#include "model/ReviewTier.h"
#include "model/RuleModes.h"
#include "model/ShootingType.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "model/WeddingSection.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// An enumeration with the number of cases it must list.
template <class E, qsizetype N> struct Counted {
    using Enum = E;
    // Written by hand in TextEnums, so adding or removing a case fails the test until the number
    // there is changed too.
    static constexpr qsizetype count = N;
};

// Holds no state; it exists so that the typed test can be instantiated once for each Counted type.
template <class C> class EveryTextEnum : public testing::Test {
};

using TextEnums = testing::Types<Counted<ShootingType, 11>, Counted<QuantityMode, 4>,
    Counted<CreativeMode, 3>, Counted<DetailMode, 3>, Counted<QualityMode, 5>, Counted<ProposalState, 4>,
    Counted<ManualChoice, 3>, Counted<GalleryStatus, 7>, Counted<TechnicalIssue, 5>, Counted<FinderColor, 7>,
    Counted<WeddingSection, 7>, Counted<WeddingMoment, 13>, Counted<Topic, 78>, Counted<FrameRatio, 7>,
    Counted<FrameDirection, 3>, Counted<PhotoColor, 2>>;
TYPED_TEST_SUITE(EveryTextEnum, TextEnums);

TYPED_TEST(EveryTextEnum, ListsItsCasesInOrderWithUniqueTextsThatFindThemAgain)
{
    using E = typename TypeParam::Enum;
    const QList<E> &cases = allCases<E>();
    ASSERT_EQ(cases.size(), TypeParam::count);
    QSet<QString> texts;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Values must run from 0 without gaps in the listed order, so a case's value is also its
        // index in allCases.
        EXPECT_EQ(static_cast<qsizetype>(cases[i]), i);
        const QString text = rawValue(cases[i]);
        EXPECT_FALSE(text.isEmpty());
        texts.insert(text);
        EXPECT_EQ(fromRawValue<E>(text), cases[i]) << text.toStdString();
        // With the same seed, a case must hash exactly like its stored text.
        EXPECT_EQ(qHash(cases[i], 7), qHash(text, 7));
    }
    // The set drops repeated texts, so a smaller size means that two cases share one.
    EXPECT_EQ(texts.size(), cases.size());
    EXPECT_EQ(fromRawValue<E>(QString()), std::nullopt);
}

TEST(EnumText, LookupIsExactCodeUnitMatch)
{
    // Built from its code, since the full-width slash is easily mistaken for "/" in source text.
    const QString fullWidthSlash(QChar(0xFF0F));
    EXPECT_EQ(rawValue(ShootingType::portrait),
        QStringLiteral("个人") + fullWidthSlash + QStringLiteral("情侣写真"));
    // Near misses have to fail: an ASCII slash, added spaces or a display name is not the stored
    // text, and nothing is trimmed or folded before the lookup.
    const struct {
        const char *text;
        std::optional<ShootingType> expected;
    } cases[] = {
        { "个人／情侣写真", ShootingType::portrait },
        { "个人/情侣写真", std::nullopt },
        { "个人 ／ 情侣写真", std::nullopt },
        { " 个人／情侣写真", std::nullopt },
        { "风光／建筑", ShootingType::landscape },
        { "风光 / 建筑", std::nullopt }, // the display name is not a stored text
        { "肖像摄影", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromRawValue<ShootingType>(QString::fromUtf8(c.text)), c.expected) << c.text;

    EXPECT_EQ(fromRawValue<TechnicalIssue>(QStringLiteral("Eyes")), std::nullopt);
    // The stored text has an en dash, U+2013, so the same text with a plain hyphen finds nothing
    // below.
    EXPECT_EQ(rawValue(QuantityMode::range), QStringLiteral("N") + QChar(0x2013) + QStringLiteral("M 张"));
    EXPECT_EQ(fromRawValue<QuantityMode>(QStringLiteral("N-M 张")), std::nullopt);
}

TEST(EnumText, OneTextBelongsToSeveralEnumerations)
{
    // The enumeration given as template argument decides the result; the text alone does not
    // identify a case.
    const QString review = QStringLiteral("待复核");
    EXPECT_EQ(fromRawValue<ProposalState>(review), ProposalState::review);
    EXPECT_EQ(fromRawValue<GalleryStatus>(review), GalleryStatus::review);
    EXPECT_EQ(fromRawValue<ManualChoice>(review), std::nullopt);
    EXPECT_EQ(fromRawValue<QualityMode>(review), std::nullopt);

    const QString tea = QStringLiteral("敬茶");
    EXPECT_EQ(fromRawValue<WeddingMoment>(tea), WeddingMoment::tea);
    EXPECT_EQ(fromRawValue<WeddingSection>(tea), WeddingSection::tea);
    EXPECT_EQ(fromRawValue<Topic>(tea), Topic::tea);
    // The names need not agree across enumerations: the stored text of WeddingMoment::pickup is
    // that of Topic::action.
    EXPECT_EQ(fromRawValue<Topic>(rawValue(WeddingMoment::pickup)), Topic::action);
}

TEST(EnumText, DisplayNames)
{
    const struct {
        ShootingType type;
        const char *display;
    } types[] = {
        { ShootingType::wedding, "婚礼跟拍" },
        { ShootingType::portrait, "肖像摄影" },
        { ShootingType::child, "儿童摄影" },
        { ShootingType::commerce, "电商摄影" },
        { ShootingType::animal, "打鸟 / 宠物动物" },
        { ShootingType::landscape, "风光 / 建筑" },
        { ShootingType::general, "通用" },
    };
    for (const auto &t : types)
        EXPECT_EQ(displayName(t.type), QString::fromUtf8(t.display));
    // A display name may differ from the stored text, as for target, or equal it, as for range;
    // only the stored text can be looked up.
    EXPECT_EQ(displayName(QuantityMode::target), QStringLiteral("目标 N 张"));
    EXPECT_EQ(rawValue(QuantityMode::target), QStringLiteral("约 N 张"));
    EXPECT_EQ(displayName(QuantityMode::range), rawValue(QuantityMode::range));
}

TEST(EnumText, TopicsRunFromMaleSoloToBackstage)
{
    const QList<Topic> &topics = allCases<Topic>();
    ASSERT_EQ(topics.size(), 78);
    EXPECT_EQ(topics.mid(0, 3), (QList<Topic> { Topic::maleSolo, Topic::femaleSolo, Topic::solo }));
    // With 78 topics, position 76 starts the last two, so together with the check above both ends
    // of the list are fixed.
    EXPECT_EQ(topics.mid(76), (QList<Topic> { Topic::audience, Topic::backstage }));
    EXPECT_EQ(rawValue(Topic::backstage), QStringLiteral("幕后花絮"));
}

TEST(EnumText, ReviewTierIsMadeFromZeroToTwoOnly)
{
    EXPECT_EQ(allCases<ReviewTier>(),
        (QList<ReviewTier> { ReviewTier::later, ReviewTier::compare, ReviewTier::important }));
    // The lookup result is dereferenced directly, which relies on 0, 1 and 2 each having a case.
    for (int raw : { 0, 1, 2 })
        EXPECT_EQ(rawValue(*fromRawValue<ReviewTier>(raw)), raw);
    EXPECT_EQ(fromRawValue<ReviewTier>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<ReviewTier>(-1), std::nullopt);
}

TEST(FrameRatio, ClassifiesPixelSizes)
{
    // Orientation does not matter: 4000 x 6000 is 3:2 like 6000 x 4000. The pairs around 1.2
    // percent mark the tolerance: 1.011 is still square and 1.012 is not; 1.517 is 1.13 percent
    // above 1.5 and passes, 1.518 is 1.2 percent above and becomes other. A side of zero or less
    // gives no ratio at all, not other.
    const struct {
        int width, height;
        std::optional<FrameRatio> expected;
    } cases[] = {
        { 6000, 4000, FrameRatio::threeTwo },
        { 4000, 6000, FrameRatio::threeTwo },
        { 1920, 1080, FrameRatio::sixteenNine },
        { 5000, 4000, FrameRatio::fiveFour },
        { 4000, 3000, FrameRatio::fourThree },
        { 2000, 1000, FrameRatio::twoOne },
        { 1000, 1011, FrameRatio::square },
        { 1000, 1012, FrameRatio::other },
        { 1517, 1000, FrameRatio::threeTwo },
        { 1518, 1000, FrameRatio::other },
        { 1, 1, FrameRatio::square },
        { 0, 100, std::nullopt },
        { 100, 0, std::nullopt },
        { -5, -5, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(frameRatio(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

} // namespace
