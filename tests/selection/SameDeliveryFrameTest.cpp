/*
 * Checks when two photos count as the same delivery frame by starting from a matching pair and
 * breaking one condition at a time. The table sits on both sides of the limits for capture gap,
 * fingerprint bits and colour distance, and it also takes away data the comparison needs, which
 * must give false. One loop builds the pair, applies the change and compares the verdict.
 */
#include "../grouping/SimilarityFixtures.h"

#include "selection/SameDeliveryFrame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Fixtures::shifted;
using Fixtures::shot;

struct Case {
    const char *name;
    std::function<void(Photo &a, Photo &b)> change;
    bool same;
};

TEST(SameDeliveryFrame, BoundsOfEachTest)
{
    const Case cases[] = {
        { "identical frames 1 s apart", [](Photo &, Photo &) {}, true },
        { "1.8 s apart passes", [](Photo &, Photo &b) { b.captured = 1.8; }, true },
        { "1.9 s apart fails", [](Photo &, Photo &b) { b.captured = 1.9; }, false },
        { "no capture time", [](Photo &a, Photo &) { a.captured.reset(); }, false },
        { "other camera", [](Photo &, Photo &b) { b.camera = QStringLiteral("Z9 3002"); }, false },
        { "other folder", [](Photo &, Photo &b) { b.path = QStringLiteral("b/2.jpg"); }, false },
        { "one monochrome", [](Photo &, Photo &b) { b.monochrome = true; }, false },
        // 2/40 - 1/40 is exactly the double 0.025.
        { "aspect difference of 0.025",
            [](Photo &a, Photo &b) { a.width = 1, a.height = 40, b.width = 2, b.height = 40; }, false },
        { "191 colour blocks", [](Photo &a, Photo &) { a.blocks.removeLast(); }, false },
        { "fingerprints 10 bits apart", [](Photo &, Photo &b) { b.fingerprint ^= 0x3FF; }, true },
        { "fingerprints 11 bits apart", [](Photo &, Photo &b) { b.fingerprint ^= 0x7FF; }, false },
        { "resemblance 7", [](Photo &a, Photo &b) { b.blocks = shifted(a.blocks, 7); }, true },
        { "resemblance exactly 7.5",
            [](Photo &a, Photo &b) {
                // Alternating 7 and 8 over 192 values gives a mean difference of (96 * 7 + 96 * 8)
                // / 192 = 7.5, which a single whole-number shift can't produce. The bound itself
                // must fail.
                for (qsizetype i = 0; i < b.blocks.size(); ++i)
                    b.blocks[i] = a.blocks[i] + (i % 2 == 0 ? 7 : 8);
            },
            false },
        { "resemblance 8", [](Photo &a, Photo &b) { b.blocks = shifted(a.blocks, 8); }, false },
        { "a without camera text", [](Photo &a, Photo &b) { a.camera.clear(), b.camera.clear(); }, false },
        { "vision failed on b", [](Photo &, Photo &b) { b.visionFailed = true; }, false },
    };
    for (const Case &c : cases) {
        // Built anew for each case so that no change carries over. The time cases overwrite the 1
        // s gap set here.
        Photo a = shot(QStringLiteral("a/1.jpg"), 0);
        Photo b = shot(QStringLiteral("a/2.jpg"), 1);
        c.change(a, b);
        EXPECT_EQ(Selection::sameDeliveryFrame(a, b), c.same) << c.name;
    }
}

} // namespace
