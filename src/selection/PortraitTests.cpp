/*
 * Compares two portraits by their subject faces, block resemblance and fingerprints, where lower
 * values mean more alike. One public test asks whether a portrait is distinct from another, a
 * second whether two frames show the same shot. The second sends photos with a single face to one
 * check and formal groups to one of two line-up checks, depending on whether the aspect changed.
 * Subjects are paired by index, so the line-up helpers rely on the caller having compared the list
 * sizes and on both lists running left to right.
 */
#include "selection/PortraitTests.h"

#include "model/Photo.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Distinct portraits
constexpr double mouthChange = 0.12;
constexpr double sizeChange = 1.3;
constexpr double turnChange = 0.57;
constexpr double formalDistinctResemblance = 18;
constexpr double distinctResemblance = 8;

// Single portraits
constexpr double aspectChangeBelow = 0.08;
constexpr double singleSeconds = 32;
constexpr double singleSizeRatio = 1.24;
// Keeps the height ratio finite when the smaller face has no height.
constexpr double singleHeightFloor = 0.01;
constexpr double singleShiftXBelow = 0.085;
constexpr double singleShiftYBelow = 0.1;
constexpr double singleTurnBelow = 0.42;
constexpr double singleResemblance = 10;
constexpr int singleFingerprintBits = 24;
constexpr double burstSeconds = 2;
constexpr double burstResemblance = 7;

// Formal groups
constexpr double groupSeconds = 240;
constexpr double reframedSeconds = 95;
constexpr double reframedColorBelow = 12;
constexpr double reframedShiftYBelow = 0.12;
constexpr double reframedSizeRatioBelow = 2.3;
constexpr double sameFramingResemblanceBelow = 24;
constexpr double looseResemblance = 19;
constexpr double looseSeconds = 115;
constexpr double sameFramingShiftXBelow = 0.16;
constexpr double sameFramingShiftYBelow = 0.115;
constexpr double sameFramingSizeRatioBelow = 1.68;
constexpr double turnedFaceHashYaw = 0.45;
constexpr int faceHashBits = 25;
constexpr int turnedFaceHashBits = 38;
constexpr double sameFramingResultResemblanceBelow = 16;
constexpr int sameFramingFingerprintBitsBelow = 44;

// A missing yaw counts as 0, so two faces without one show no turn.
double yawChange(const Face &a, const Face &b)
{
    return std::abs(a.yaw.value_or(0) - b.yaw.value_or(0));
}

int bitDistance(quint64 a, quint64 b)
{
    return std::popcount(a ^ b);
}

// The tallest face, the left-most among equal heights (subjects come left to right).
const Face &tallest(const QList<Face> &people)
{
    // The list must not be empty, since the iterator is dereferenced unchecked. The result refers
    // into the list, so the list has to outlive it.
    return *std::max_element(
        people.cbegin(), people.cend(), [](const Face &a, const Face &b) { return a.h < b.h; });
}

bool singlePortraitMatch(
    const Face &fa, const Face &fb, double aspectChange, double seconds, double r, int fp)
{
    if (aspectChange >= aspectChangeBelow || seconds > singleSeconds)
        return false;
    // Heights of 0.30 and 0.25 give 1.2 and pass; 0.30 and 0.24 give 1.25 and fail.
    if (std::max(fa.h, fb.h) / std::max(std::min(fa.h, fb.h), singleHeightFloor) > singleSizeRatio)
        return false;
    if (std::abs(centreX(fa) - centreX(fb)) >= singleShiftXBelow
        || std::abs(centreY(fa) - centreY(fb)) >= singleShiftYBelow)
        return false;
    if (yawChange(fa, fb) >= singleTurnBelow || r > singleResemblance)
        return false;
    // Fingerprints 30 bits apart still match at 1 s with a resemblance of 6, but not at 5 s.
    return fp <= singleFingerprintBits || (seconds <= burstSeconds && r <= burstResemblance);
}

// The same line-up after the framing changed (another crop or aspect): each face at the same height in
// the frame, of a comparable size, and the same person by its appearance hash.
bool reframedGroupMatch(const QList<Face> &pa, const QList<Face> &pb)
{
    for (qsizetype i = 0; i < pa.size(); ++i) {
        const Face &fa = pa[i];
        const Face &fb = pb[i];
        // The horizontal place isn't compared, because another crop or aspect can move faces
        // sideways.
        if (std::abs(centreY(fa) - centreY(fb)) >= reframedShiftYBelow)
            return false;
        // Multiplying instead of dividing needs no guard against a zero height: two faces of
        // height 0 simply fail.
        if (!(std::min(fa.h, fb.h) * reframedSizeRatioBelow > std::max(fa.h, fb.h)))
            return false;
        if (!fa.appearance || !fb.appearance)
            return false;
        // A turned head changes the look of a face, so a yaw change above 0.45 raises the bound
        // from 25 to 38 bits.
        const int bound = yawChange(fa, fb) > turnedFaceHashYaw ? turnedFaceHashBits : faceHashBits;
        if (bitDistance(*fa.appearance, *fb.appearance) > bound)
            return false;
    }
    return true;
}

// The same line-up in the same framing: each face in the same place and of a similar size, and the same
// person by its appearance hash (looser for frames that look much alike and were taken soon after).
bool sameFramingGroupMatch(const QList<Face> &pa, const QList<Face> &pb, bool loose)
{
    for (qsizetype i = 0; i < pa.size(); ++i) {
        const Face &fa = pa[i];
        const Face &fb = pb[i];
        if (std::abs(centreX(fa) - centreX(fb)) >= sameFramingShiftXBelow
            || std::abs(centreY(fa) - centreY(fb)) >= sameFramingShiftYBelow)
            return false;
        if (!(std::min(fa.h, fb.h) * sameFramingSizeRatioBelow > std::max(fa.h, fb.h)))
            return false;
        if (fa.appearance && fb.appearance) {
            const int bound
                = loose || yawChange(fa, fb) > turnedFaceHashYaw ? turnedFaceHashBits : faceHashBits;
            if (bitDistance(*fa.appearance, *fb.appearance) > bound)
                return false;
        } else if (!loose) {
            // Without both hashes, place and size alone are enough only for a loose comparison.
            return false;
        }
    }
    return true;
}

} // namespace

double SceneSelection::colorDistance(const Photo &a, const Photo &b)
{
    const qsizetype n = a.blocks.size();
    // Infinity fails every upper bound, so photos without comparable blocks can't pass as a
    // reframed group.
    if (n == 0 || b.blocks.size() != n)
        return std::numeric_limits<double>::infinity();
    qint64 sums[3] = {};
    // Differences keep their signs and are summed in three interleaved series, so opposite changes
    // in different parts of the frame cancel out: this compares overall colour, not layout.
    for (qsizetype i = 0; i < n; ++i)
        sums[i % 3] += qint64(a.blocks[i]) - b.blocks[i];
    // If every value differs by 12 in the same direction, the distance is 12, which the reframed
    // limit already refuses.
    return double(std::abs(sums[0]) + std::abs(sums[1]) + std::abs(sums[2])) / double(n);
}

bool SceneSelection::distinctPortrait(const Photo &a, const Photo &from)
{
    const QList<Face> pa = subjects(a);
    const QList<Face> pb = subjects(from);
    // Comes before the direction test, so a photo without subjects is not called distinct,
    // whatever its framing.
    if (pa.isEmpty() || pb.isEmpty())
        return false;
    const Face &ta = tallest(pa);
    const Face &tb = tallest(pb);
    const double hi = std::max(ta.h, tb.h);
    const double lo = std::min(ta.h, tb.h);

    if (frameDirection(a) != frameDirection(from))
        return true;
    // Mouths can be paired by index only when the counts agree. One subject whose opening changed
    // by 0.15 is enough, even in a formal group.
    if (pa.size() == pb.size()) {
        for (qsizetype i = 0; i < pa.size(); ++i) {
            const std::optional<double> &ma = pa[i].mouthOpening;
            const std::optional<double> &mb = pb[i].mouthOpening;
            if (ma && mb && std::abs(*ma - *mb) > mouthChange)
                return true;
        }
    }
    const double r = Selection::resemblance(a, from, true);
    // Between two formal photos a turned head doesn't count, and a size change needs far more
    // difference: heights of 0.40 and 0.30 with a resemblance of 10 are distinct for other
    // portraits but not here.
    if (formal(a) && formal(from))
        return hi >= sizeChange * lo && r >= formalDistinctResemblance;
    if (hi >= sizeChange * lo || yawChange(ta, tb) >= turnChange)
        return r >= distinctResemblance;
    return false;
}

// `seconds` must be the absolute gap, since the checks set only upper bounds and a negative value
// would pass them all.
bool SceneSelection::portraitMatch(const Photo &a, const Photo &b, double seconds)
{
    if (a.monochrome != b.monochrome || a.error || b.error || nearlyBlank(a) || nearlyBlank(b))
        return false;
    const QList<Face> pa = subjects(a);
    const QList<Face> pb = subjects(b);
    const double r = Selection::resemblance(a, b, true);
    const double aspectChange = std::abs(aspect(a) - aspect(b));

    // Both the full face list and the subjects must hold exactly one face. A lone subject among
    // other detected faces goes on to the formal checks instead.
    if (a.faces.size() == 1 && b.faces.size() == 1 && pa.size() == 1 && pb.size() == 1)
        return singlePortraitMatch(
            pa.front(), pb.front(), aspectChange, seconds, r, bitDistance(a.fingerprint, b.fingerprint));

    if (!formal(a) || !formal(b))
        return false;
    if (pa.size() != pb.size() || seconds > groupSeconds)
        return false;
    // A changed aspect makes this a reframed group: `r` plays no part, and overall colour and a
    // shorter time limit take its place.
    if (aspectChange >= aspectChangeBelow) {
        if (seconds > reframedSeconds || !(colorDistance(a, b) < reframedColorBelow))
            return false;
        return reframedGroupMatch(pa, pb);
    }
    if (!(r < sameFramingResemblanceBelow))
        return false;
    // A resemblance of 18 is loose at 100 s but strict at 120 s.
    const bool loose = r <= looseResemblance && seconds <= looseSeconds;
    if (!sameFramingGroupMatch(pa, pb, loose))
        return false;
    // Matching faces aren't enough by themselves: with a resemblance of 20 and fingerprints 50
    // bits apart the photos stay separate, while 40 bits would join them.
    return r < sameFramingResultResemblanceBelow
        || bitDistance(a.fingerprint, b.fingerprint) < sameFramingFingerprintBitsBelow;
}
