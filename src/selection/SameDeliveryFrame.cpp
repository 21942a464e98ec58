/*
 * Decides whether two photos count as one delivered frame through a chain of refusals, with
 * comparisons of stored values ahead of the colour comparison and the grouping's equivalence test
 * last. A pair reaches that last test only after passing all the others.
 */
#include "selection/SameDeliveryFrame.h"

#include "grouping/CrossGroupFrames.h"
#include "model/FilePath.h"
#include "model/Photo.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"

#include <bit>
#include <cmath>

namespace Selection {

namespace {

constexpr double maxSeconds = 1.8;
constexpr double aspectBelow = 0.025;
constexpr qsizetype blockValues = 192;
constexpr int maxFingerprintBits = 10;
constexpr double resemblanceBelow = 7.5;

} // namespace

bool sameDeliveryFrame(const Photo &a, const Photo &b)
{
    if (!a.captured || !b.captured)
        return false;
    const double seconds = std::abs(*a.captured - *b.captured);
    // The negated form also refuses a NaN difference; the aspect and resemblance tests below do
    // the same.
    if (!(seconds <= maxSeconds))
        return false;
    if (a.camera != b.camera || FilePath::folder(a.path) != FilePath::folder(b.path))
        return false;
    if (a.monochrome != b.monochrome)
        return false;
    if (!(std::abs(aspect(a) - aspect(b)) < aspectBelow))
        return false;
    if (a.blocks.size() != blockValues || b.blocks.size() != blockValues)
        return false;
    // XOR leaves a set bit where the fingerprints differ: 10 differing bits pass, 11 refuse.
    if (std::popcount(a.fingerprint ^ b.fingerprint) > maxFingerprintBits)
        return false;
    if (!(resemblance(a, b, true) < resemblanceBelow))
        return false;
    // Testing a's camera is enough, since both camera texts are known to be equal by now.
    if (a.camera.isEmpty() || a.visionFailed || b.visionFailed)
        return false;
    return CrossGroupFrames::equivalent(a, b, seconds);
}

} // namespace Selection
