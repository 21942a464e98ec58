/*
 * Checks what can be read from a photo's path and topics alone: the product view, the SKU code,
 * whether two photos differ for commerce, and whether motion blur looks intended. No picture is
 * opened. The first tests pin the cue tables and the substring search, and the later ones run
 * names through the functions and compare the answers.
 */
#include "analysis/FrameEvidence.h"

#include <gtest/gtest.h>

namespace {

// The path is decoded as UTF-8 because some of the names are Chinese; every other field keeps its
// default.
Photo at(const char *path)
{
    Photo photo;
    photo.path = QString::fromUtf8(path);
    return photo;
}

} // namespace

TEST(FrameEvidence, TablesHoldEveryRowInOrder)
{
    // ASSERT rather than EXPECT, since front() and back() on an empty table would be undefined.
    ASSERT_EQ(FrameEvidence::namedViews().size(), 8);
    EXPECT_EQ(FrameEvidence::namedViews().front().key, "front");
    EXPECT_EQ(FrameEvidence::namedViews().back().key, "angle");
    ASSERT_EQ(FrameEvidence::namedTopics().size(), 32);
    EXPECT_EQ(FrameEvidence::namedTopics().front().topic, Topic::women);
    EXPECT_EQ(FrameEvidence::namedTopics().back().topic, Topic::speaker);
    EXPECT_EQ(FrameEvidence::motionTreatmentCues().size(), 8);
    EXPECT_TRUE(FrameEvidence::skuPattern().isValid());
    EXPECT_TRUE(FrameEvidence::cuesOf(Topic::doubleExposure).contains("double exposure"));
}

TEST(FrameEvidence, HasCueIsAPlainSubstringTest)
{
    EXPECT_TRUE(FrameEvidence::hasCue("婚礼_二次曝光_01", FrameEvidence::cuesOf(Topic::doubleExposure)));
    // With no cues there is nothing to match, so the answer is false whatever the text.
    EXPECT_FALSE(FrameEvidence::hasCue("anything", {}));
    EXPECT_FALSE(FrameEvidence::hasCue("", { "a" }));
    EXPECT_FALSE(FrameEvidence::hasCue("Double-Exposure", { "double-exposure" })); // callers lowercase
}

TEST(FrameEvidence, ProductViewFollowsTableOrderNotPositionInName)
{
    // The name "top_view_正面" starts with top_view but gives "front", because the front row stands
    // first in the table. Reordering the rows would therefore change the results for names that
    // hold several cues.
    const struct {
        const char *name;
        std::optional<QString> view;
    } cases[] = {
        { "product_front-view_01", "front" },
        { "product_back-view_02", "back" },
        { "a_flat-lay", "top" },
        { "a_front", std::nullopt }, // the bare word is no cue
        { "top_view_正面", "front" },
        { "瓶子45°", "angle" },
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameEvidence::productView(QString::fromUtf8(c.name)), c.view) << c.name;
}

TEST(FrameEvidence, SkuCodes)
{
    // The separator between "sku" and the code is optional, so "sku12" and "sku-12" both give
    // "12". That also makes "skull_01" give "ll". Codes come back in lower case, as "SKU_AB9"
    // gives "ab9", and folder names are searched as well as the file name.
    const struct {
        const char *path;
        std::optional<QString> code;
    } cases[] = {
        { "x_sku12_a.jpg", "12" }, { "x_sku-12_c.jpg", "12" }, { "skull_01.jpg", "ll" },
        { "sku 778/shot.jpg", "778" },
        { "Shoot/SKU_AB9/sku/IMG_1.jpg", "ab9" }, // "sku" alone has no code: passed over
        { "risky_1.jpg", std::nullopt }, { "xsku12.jpg", std::nullopt }, // no separator before sku
        { "x_sku12a!.jpg", std::nullopt }, // the code must end at a separator
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameEvidence::skuCode(QString::fromUtf8(c.path)), c.code) << c.path;
}

TEST(FrameEvidence, DiffersForCommerce)
{
    // A named view or code settles the matter only when both sides have one and they differ, as
    // with codes 12 and 13. Otherwise the folders are compared, so "red/a.jpg" and "blue/a.jpg"
    // differ while two plain names in one folder do not.
    const struct {
        const char *a;
        const char *b;
        bool differs;
    } cases[] = {
        { "p/product_front-view_01.jpg", "p/product_back-view_02.jpg", true },
        { "A_left-view.jpg", "A_flat-lay.jpg", true }, { "p/a_front-view.jpg", "p/b_front-view.jpg", false },
        { "p/a.jpg", "p/b.jpg", false }, { "x_sku12_a.jpg", "x_sku13_b.jpg", true },
        { "x_sku12_a.jpg", "x_sku-12_c.jpg", false },
        { "one/x_sku12_a.jpg", "two/x_sku-12_c.jpg", true }, // same code, the folders decide
        { "a_front-view.jpg", "b.jpg", false }, // only one side names a view
        { "red/a.jpg", "blue/a.jpg", true }, { "a.jpg", "b.jpg", false }, // both in the root
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FrameEvidence::differsForCommerce(at(c.a), at(c.b)), c.differs) << c.a << " / " << c.b;
    }
}

TEST(FrameEvidence, IntentionalMotion)
{
    EXPECT_TRUE(FrameEvidence::suggestsIntentionalMotion(at("IMG_0042_panning.CR3"), {}));
    // The file name holds no cue here, so the topic alone must be enough.
    EXPECT_TRUE(FrameEvidence::suggestsIntentionalMotion(at("IMG_1.jpg"), { Topic::doubleExposure }));
    EXPECT_TRUE(FrameEvidence::suggestsIntentionalMotion(at("IMG_1.jpg"), { Topic::motion }));
    EXPECT_FALSE(FrameEvidence::suggestsIntentionalMotion(at("IMG_1.jpg"), { Topic::solo }));
    // The capitals still match, so this function lowers the case itself, unlike hasCue. The next
    // line shows that a space does not stand in for the hyphen.
    EXPECT_TRUE(FrameEvidence::hasNamedMotionTreatment(at("day/Motion-Blur_3.jpg")));
    EXPECT_FALSE(FrameEvidence::hasNamedMotionTreatment(at("day/motion blur 3.jpg")));
    // Only the file stem counts: a cue in the folder or the extension is not read.
    EXPECT_FALSE(FrameEvidence::hasNamedMotionTreatment(at("panning/IMG_2.jpg")));
    // A second dot in the name must not hide the cue before it.
    EXPECT_TRUE(FrameEvidence::hasNamedMotionTreatment(at("a/慢门.v2.jpg")));
}
