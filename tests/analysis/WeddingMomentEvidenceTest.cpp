/*
 * Follows classification labels on their way to wedding evidence. Identifiers are first split and
 * normalised into names, and a score table keeps the best confidence for each name. visualEvidence
 * then combines labels with the Photo's face count to sort moments into confirmed and possible,
 * and reports a likely misfire onto a plain surface. That last check also needs a dark, faceless
 * picture, which is tested separately through the colour blocks.
 */
#include "analysis/WeddingMomentEvidence.h"
#include "analysis/ClassificationLabels.h"
#include "analysis/WeddingSurfaceCheck.h"

#include <gtest/gtest.h>

#include <limits>

using Moments = QList<WeddingMoment>;

namespace {

// The faces are default values because only their number matters here. No colour blocks are set,
// so such a photo can never qualify for the surface check.
Photo withFaces(int count)
{
    Photo photo;
    for (int i = 0; i < count; ++i)
        photo.faces.append(Face {});
    return photo;
}

// Every block the same colour.
Photo uniform(int r, int g, int b)
{
    // Blocks are stored flat as red, green, blue: 64 blocks make 192 values.
    Photo photo;
    for (int i = 0; i < 64; ++i)
        photo.blocks << r << g << b;
    return photo;
}

} // namespace

// Names are split at commas, trimmed of spaces and tabs, and put in lower case; the flag decides
// whether inner spaces become underscores. Empty parts are dropped before trimming, not after. So
// "a,,b" gives two names, but " , " gives two empty ones, since each part still held a space when
// it was tested.
TEST(ClassificationLabels, NormalisedNames)
{
    const struct {
        const char *identifier;
        bool underscores;
        QStringList names;
    } cases[] = {
        { "Dining Room", true, { "dining_room" } },
        { "Dining Room", false, { "dining room" } },
        { "a,,b", true, { "a", "b" } },
        { " \tWedding Toast\t, cake ", true, { "wedding_toast", "cake" } },
        { "window\n", false, { "window\n" } }, // line breaks stay
        { " , ", true, { "", "" } },
        { "", true, {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClassificationLabels::normalised(QString::fromUtf8(c.identifier), c.underscores), c.names)
            << c.identifier;
}

// The highest confidence wins whichever comes first: teacup rises from 0.4 to 0.7, and wine_glass
// stays at 0.4 when 0.2 follows.
TEST(ClassificationLabels, ScoreTableKeepsTheHighestConfidenceAndIgnoresNaN)
{
    const auto scores = ClassificationLabels::scoreTable({ { "teacup,wine glass", 0.4f }, { "Teacup", 0.7f },
        { "wine_glass", 0.2f }, { "floor", std::numeric_limits<float>::quiet_NaN() } });
    EXPECT_EQ(scores.value("teacup"), 0.7f);
    EXPECT_EQ(scores.value("wine_glass"), 0.4f);
    // The fallback of -1 tells a stored 0 from a missing name. A NaN label is entered with 0, so
    // it exists but reaches no bar.
    EXPECT_EQ(scores.value("floor", -1), 0.0f);
}

// Each moment has its own bars. At 0.55 fireworks are confirmed while vows are merely possible,
// and a ceremony at 0.65 is neither. Some names need faces as well: a teacup needs two, a stage
// one. Results follow a fixed order of moments, not the order of the labels, and a confirmed
// moment is not repeated as possible. Two names in one label both get its full 0.64; it is not
// shared out between them.
TEST(WeddingMomentEvidence, ConfirmedAndPossibleMoments)
{
    const struct {
        const char *what;
        QList<ClassificationObservation> labels;
        int faces;
        Moments confirmed;
        Moments possible;
    } cases[] = {
        { "toast confirmed", { { "Wedding Toast", 0.70f } }, 0, { WeddingMoment::toast }, {} },
        { "toast only suggested", { { "Wedding Toast", 0.30f } }, 0, {}, { WeddingMoment::toast } },
        { "fireworks at its lower bar", { { "fireworks", 0.55f } }, 0, { WeddingMoment::fireworks }, {} },
        { "vows below the bar", { { "wedding_vows", 0.55f } }, 0, {}, { WeddingMoment::vows } },
        { "teacup without two faces", { { "teacup", 0.35f } }, 1, {}, {} },
        { "teacup with two faces", { { "teacup", 0.35f } }, 2, {}, { WeddingMoment::tea } },
        { "stage without a face", { { "stage", 0.60f } }, 0, {}, {} },
        { "stage with a face", { { "stage", 0.60f } }, 1, {}, { WeddingMoment::performance } },
        { "ceremony below its bar", { { "ceremony", 0.65f } }, 0, {}, {} },
        { "ceremony comes last", { { "wedding_ceremony", 0.7f }, { "fireworks", 0.9f } }, 0,
            { WeddingMoment::fireworks, WeddingMoment::ceremony }, {} },
        { "confirmed never also possible", { { "ring_exchange", 0.7f }, { "ring_box", 0.9f } }, 0,
            { WeddingMoment::rings }, {} },
        { "possible in identification order",
            { { "applying_makeup", 0.3f }, { "wedding_vows", 0.3f }, { "firework", 0.3f },
                { "tea_ceremony", 0.3f } },
            0, {},
            { WeddingMoment::fireworks, WeddingMoment::tea, WeddingMoment::vows,
                WeddingMoment::preparation } },
        { "two names share the label's confidence", { { "first_dance,wedding_send_off", 0.64f } }, 0,
            { WeddingMoment::firstDance, WeddingMoment::sendOff }, {} },
        { "NaN below every bar", { { "fireworks", std::numeric_limits<float>::quiet_NaN() } }, 0, {}, {} },
        { "no labels", {}, 3, {}, {} },
    };
    for (const auto &c : cases) {
        const auto evidence = WeddingMomentEvidence::visualEvidence(c.labels, withFaces(c.faces));
        EXPECT_EQ(evidence.confirmed, c.confirmed) << c.what;
        EXPECT_EQ(evidence.possible, c.possible) << c.what;
        // Holds for every case because these photos have no colour blocks, whatever the labels
        // say.
        EXPECT_FALSE(evidence.surface) << c.what;
        // No label in this table may lead to these two moments, at either level of certainty.
        for (WeddingMoment never : { WeddingMoment::pickup, WeddingMoment::banquet }) {
            EXPECT_FALSE(evidence.confirmed.contains(never)) << c.what;
            EXPECT_FALSE(evidence.possible.contains(never)) << c.what;
        }
    }
}

// The picture must have 64 complete colour blocks, no face and no monochrome flag, and it must be
// dark and nearly neutral. (90, 40, 40) is about as dark as (70, 60, 50), but its channels lie 50
// apart instead of 20.
TEST(WeddingSurfaceCheck, Eligibility)
{
    EXPECT_TRUE(WeddingSurfaceCheck::eligible(uniform(70, 60, 50)));

    Photo withFace = uniform(70, 60, 50);
    withFace.faces.append(Face {});
    Photo monochrome = uniform(70, 60, 50);
    monochrome.monochrome = true;
    Photo noBlocks;
    // Drops one value, not one block. The 191 left no longer describe 64 whole blocks.
    Photo shortBlocks = uniform(70, 60, 50);
    shortBlocks.blocks.removeLast();
    for (const Photo &photo :
        { withFace, monochrome, noBlocks, shortBlocks, uniform(200, 200, 200), uniform(90, 40, 40) })
        EXPECT_FALSE(WeddingSurfaceCheck::eligible(photo));

    // Bounds: 7 bright blocks still leave 57 dark ones; 8 do not.
    Photo edge = uniform(70, 60, 50);
    for (int b = 0; b < 7; ++b)
        edge.blocks[3 * b] = 255, edge.blocks[3 * b + 1] = 255, edge.blocks[3 * b + 2] = 255;
    EXPECT_TRUE(WeddingSurfaceCheck::eligible(edge));
    // Whitens the eighth block, whose values start at 3 * 7 = 21. That leaves 56 dark blocks of
    // 64, one too few.
    edge.blocks[21] = 255, edge.blocks[22] = 255, edge.blocks[23] = 255;
    EXPECT_FALSE(WeddingSurfaceCheck::eligible(edge));
}

TEST(WeddingSurfaceCheck, MisfireNeedsASurfaceLabelAndNoBlocker)
{
    const Photo dark = uniform(70, 60, 50);
    EXPECT_TRUE(WeddingMomentEvidence::visualEvidence({ { "floor", 0.2f } }, dark).surface);
    EXPECT_FALSE(
        WeddingMomentEvidence::visualEvidence({ { "floor", 0.2f }, { "person", 0.1f } }, dark).surface);
    EXPECT_TRUE(
        WeddingMomentEvidence::visualEvidence({ { "floor", 0.2f }, { "person", 0.07f } }, dark).surface);
    EXPECT_FALSE(WeddingMomentEvidence::visualEvidence({ { "floor", 0.15f } }, dark).surface);
    EXPECT_FALSE(WeddingMomentEvidence::visualEvidence({ { "floor", 0.9f } }, withFaces(1)).surface);
}
