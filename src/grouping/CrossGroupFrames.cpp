/*
 * Finds photos that repeat a better-ranked photo of another group. The walk goes from best to
 * worst and registers each photo that found no partner in a bucket of camera, folder and time
 * slot; later photos are compared with the registered ones in three neighbouring slots. Facts
 * worked out once per photo settle most mismatches before the costlier comparison of faces and
 * colour layout. A photo that was mapped to another is not registered, so the result holds no
 * chains.
 */
#include "grouping/CrossGroupFrames.h"

#include "grouping/BlockShift.h"
#include "model/EyeState.h"
#include "model/FilePath.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Three values for each of the 64 cells. Size checks against this must come before any access by
// cell offset.
constexpr qsizetype blockCount = 192;
constexpr qsizetype cellCount = 64;

constexpr double farthestSeconds = 8;
// Must not be smaller than farthestSeconds: two frames up to 8 s apart then lie at most one slot
// apart, so a search of three slots reaches them all.
constexpr double slotSeconds = 8;
constexpr double farthestFacelessSeconds = 2;
constexpr double prominentHeight = 0.048;

// Face correspondence
constexpr double centreShiftX = 0.045;
constexpr double centreShiftY = 0.05;
constexpr double heightRatio = 1.22;
constexpr double yawDifference = 0.42;
constexpr double pitchDifference = 0.29;
constexpr double mouthDifference = 0.12;
constexpr int appearanceBitsBelow = 30;
constexpr double unhashedFaceWidthBelow = 80; // preview pixels

// Colour layout
constexpr qint64 leastCellSumRange = 96;
constexpr qint64 shiftLimit = 16;

struct CellBounds {
    qint64 any; // a cell at or above this fails the pair
    qint64 counted; // cells at or above this are counted...
    qsizetype countedBelow; // ... and must be fewer than this
    qint64 total; // the sum over all cells must be at most this
};
// Without a matched face the colours alone must carry the decision, so these bounds are tighter:
// the total allows a mean distance of 12 per cell, against 24 in faceBounds.
constexpr CellBounds facelessBounds { 67, 40, 4, 768 };
constexpr CellBounds faceBounds { 124, 73, 4, 1536 };

constexpr std::array<qsizetype, cellCount> cellOffsets = [] {
    std::array<qsizetype, cellCount> offsets {};
    for (qsizetype k = 0; k < cellCount; ++k)
        offsets[k] = 3 * k;
    return offsets;
}();

// An 8-second slot of one camera's folder. Slots are floored, also before 2001; a time far beyond any
// calendar is clamped so that the slot stays an integer.
struct Bucket {
    QString camera;
    QString folder;
    qint64 time = 0;

    bool operator==(const Bucket &) const = default;
};

size_t qHash(const Bucket &bucket, size_t seed = 0) noexcept
{
    return qHashMulti(seed, bucket.camera, bucket.folder, bucket.time);
}

// Flooring keeps all slots equally wide: -1 s falls in slot -1, where truncation would put it in
// slot 0 together with +1 s. The clamp comes before the cast because converting a double outside
// the integer's range is undefined.
qint64 slotOf(double captured)
{
    constexpr double largest = 1e15;
    return qint64(std::clamp(std::floor(captured / slotSeconds), -largest, largest));
}

// A topic's position here is its bit in protectedMask, so the table must stay within 32 entries.
const std::array<Topic, 14> &protectedTopics()
{
    static const std::array<Topic, 14> topics {
        Topic::doubleExposure,
        Topic::backstage,
        Topic::closeInteraction,
        Topic::candid,
        Topic::familyInteraction,
        Topic::expression,
        Topic::details,
        Topic::weddingDetails,
        Topic::headshot,
        Topic::gown,
        Topic::veil,
        Topic::stage,
        Topic::speaker,
        Topic::award,
    };
    return topics;
}

// The protected topics among `topics`, one bit each, so that two photos compare by one integer.
quint32 protectedMask(const QList<Topic> &topics)
{
    const auto &table = protectedTopics();
    quint32 mask = 0;
    for (const Topic topic : topics) {
        const auto found = std::find(table.begin(), table.end(), topic);
        if (found != table.end())
            mask |= 1u << (found - table.begin());
    }
    return mask;
}

// One bit per moment, so order and repeats do not matter, and absent hints compare equal to an
// empty list. Each moment's number must be below 32 for the shift.
quint32 hintMask(const Photo &photo)
{
    quint32 mask = 0;
    if (photo.momentHints) {
        for (const WeddingMoment moment : *photo.momentHints)
            mask |= 1u << int(moment);
    }
    return mask;
}

bool corresponds(const Face &fa, const Photo &a, const Face &fb, const Photo &b)
{
    if (std::abs((fa.x + fa.w / 2) - (fb.x + fb.w / 2)) > centreShiftX)
        return false;
    if (std::abs((fa.y + fa.h / 2) - (fb.y + fb.h / 2)) > centreShiftY)
        return false;
    if (heightRatio * std::min(fa.h, fb.h) < std::max(fa.h, fb.h))
        return false;
    // A missing angle counts as 0, so a face without a yaw still fails against one with a yaw of
    // 0.5. A missing mouth opening, in contrast, skips its test.
    if (std::abs(fa.yaw.value_or(0) - fb.yaw.value_or(0)) > yawDifference)
        return false;
    if (std::abs(fa.pitch.value_or(0) - fb.pitch.value_or(0)) > pitchDifference)
        return false;
    if (fa.mouthOpening && fb.mouthOpening && std::abs(*fa.mouthOpening - *fb.mouthOpening) > mouthDifference)
        return false;
    // With both hashes present they decide alone, and the width of the faces no longer matters: 29
    // differing bits pass, 30 fail.
    if (fa.appearance && fb.appearance)
        return std::popcount(*fa.appearance ^ *fb.appearance) < appearanceBitsBelow;
    // Without both hashes identity can't be told; only faces too small to tell apart anyway may pair.
    return previewFaceWidth(fa, a) < unhashedFaceWidthBelow
        && previewFaceWidth(fb, b) < unhashedFaceWidthBelow;
}

// Matches a's faces, tallest first, one to one with b's; the number of prominent pairs, or none when a
// prominent face is left without exactly one partner.
std::optional<int> prominentPairs(const Photo &a, const Photo &b)
{
    std::vector<qsizetype> order(a.faces.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype l, qsizetype r) { return a.faces[l].h > a.faces[r].h; });
    std::vector<bool> taken(b.faces.size(), false);
    int pairs = 0;
    for (const qsizetype i : order) {
        const Face &fa = a.faces[i];
        qsizetype match = -1;
        int matches = 0;
        // Counts every free partner instead of taking the first, because two candidates leave the
        // match ambiguous. An ambiguous small face is passed over and its candidates stay free for
        // later faces.
        for (qsizetype j = 0; j < b.faces.size(); ++j) {
            if (!taken[j] && corresponds(fa, a, b.faces[j], b)) {
                match = j;
                ++matches;
            }
        }
        if (matches == 1) {
            taken[match] = true;
            // The shorter face of the pair must be prominent too: 0.050 with 0.045 uses up both
            // faces but adds nothing to the count.
            if (std::min(fa.h, b.faces[match].h) >= prominentHeight)
                ++pairs;
        } else if (fa.h >= prominentHeight) {
            return std::nullopt;
        }
    }
    // The loop above judged only a's faces; a prominent face that appears in b alone must also
    // refuse the pair.
    for (qsizetype j = 0; j < b.faces.size(); ++j) {
        if (!taken[j] && b.faces[j].h >= prominentHeight)
            return std::nullopt;
    }
    return pairs;
}

// A frame whose cells barely differ in brightness says nothing about its composition.
bool hasContrast(const QList<int> &blocks)
{
    qint64 highest = 0;
    qint64 lowest = 765;
    for (const qsizetype o : cellOffsets) {
        const qint64 sum = qint64(blocks[o]) + blocks[o + 1] + blocks[o + 2];
        highest = std::max(highest, sum);
        lowest = std::min(lowest, sum);
    }
    return highest - lowest >= leastCellSumRange;
}

bool sameLayout(const QList<int> &a, const QList<int> &b, const CellBounds &bounds)
{
    const qint64 shift = BlockShift::reference(a, b, cellOffsets, shiftLimit);
    qint64 total = 0;
    qsizetype counted = 0;
    for (const qsizetype o : cellOffsets) {
        // One strong local change fails at once, several moderate ones by their number. Under
        // facelessBounds three cells at distance 40 are accepted, while a fourth fails the pair
        // although the total is only 160.
        const qint64 distance = BlockShift::cellDistance(a, b, o, shift);
        if (distance >= bounds.any)
            return false;
        if (distance >= bounds.counted)
            ++counted;
        total += distance;
    }
    return total <= bounds.total && counted < bounds.countedBelow;
}

// Only photos that pass are searched or registered, which lets the walk dereference the capture
// time of both sides.
bool usable(const Photo &photo)
{
    return photo.captured && !photo.camera.isEmpty() && !photo.visionFailed
        && photo.blocks.size() == blockCount;
}

} // namespace

bool CrossGroupFrames::equivalent(const Photo &a, const Photo &b, double seconds)
{
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (!(seconds <= farthestSeconds))
        return false;
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0)
        return false;
    if (a.monochrome != b.monochrome || a.blocks.size() != blockCount || b.blocks.size() != blockCount)
        return false;
    const std::optional<int> pairs = prominentPairs(a, b);
    if (!pairs)
        return false;
    // Zero pairs means that no prominent face is there to vouch for the match, though small faces
    // may exist. The time limit then drops from 8 s to 2 s.
    if (*pairs == 0 && !(seconds <= farthestFacelessSeconds && a.faces.isEmpty() == b.faces.isEmpty()))
        return false;
    if (!hasContrast(a.blocks))
        return false;
    return sameLayout(a.blocks, b.blocks, *pairs > 0 ? faceBounds : facelessBounds);
}

QHash<QString, QString> CrossGroupFrames::alternates(const QList<Photo> &ranked,
    const QHash<QString, int> &groups, const QSet<QString> &manual,
    const QHash<QString, QList<WeddingMoment>> &moments, const QHash<QString, QList<Topic>> &tags)
{
    QHash<QString, QString> result;
    if (ranked.isEmpty() || groups.isEmpty())
        return result; // no photo has a group, so no two photos can pair

    // What the cheap tests compare, worked out once per photo as it is reached.
    struct Facts {
        std::optional<int> group;
        const QList<WeddingMoment> *moments = nullptr;
        quint32 hints = 0;
        quint32 topics = 0;
    };
    std::vector<Facts> facts(ranked.size());
    // Positions in `ranked`, appended as the walk advances, so every bucket is in ascending order
    // and its best photo comes first.
    QHash<Bucket, QList<qsizetype>> buckets;

    for (qsizetype i = 0; i < ranked.size(); ++i) {
        const Photo &p = ranked[i];
        if (!usable(p))
            continue;
        Facts &own = facts[i];
        if (const auto group = groups.constFind(p.path); group != groups.constEnd())
            own.group = *group;
        if (const auto listed = moments.constFind(p.path); listed != moments.constEnd())
            own.moments = &*listed;
        own.hints = hintMask(p);
        own.topics = protectedMask(tags.value(p.path));

        const double t = *p.captured;
        const Bucket home { p.camera, FilePath::folder(p.path), slotOf(t) };
        // Registered without a search: a manual photo can stand for others but is never replaced
        // itself.
        if (manual.contains(p.path)) {
            buckets[home].append(i);
            continue;
        }

        std::optional<qsizetype> best;
        for (const qint64 slot : { home.time - 1, home.time, home.time + 1 }) {
            const auto bucket = buckets.constFind(Bucket { home.camera, home.folder, slot });
            if (bucket == buckets.constEnd())
                continue;
            for (const qsizetype c : *bucket) {
                // Positions only grow within a bucket, so nothing from here on can beat the match
                // from an earlier slot. With best at 4 and a bucket of 2 and 7, only 2 is still
                // tested.
                if (best && c >= *best)
                    break;
                const Facts &other = facts[c];
                if (!own.group && !other.group)
                    continue;
                if (own.group && other.group && *own.group == *other.group)
                    continue;
                // A photo without an entry matches only another without one; an entry with an
                // empty list is not the same as no entry.
                if (bool(own.moments) != bool(other.moments)
                    || (own.moments && *own.moments != *other.moments))
                    continue;
                if (own.hints != other.hints || own.topics != other.topics)
                    continue;
                // The walk follows rank, not time, so either photo may be the earlier one.
                if (equivalent(p, ranked[c], std::abs(t - *ranked[c].captured))) {
                    best = c;
                    break;
                }
            }
        }
        if (best)
            result.insert(p.path, ranked[*best].path);
        else
            buckets[home].append(i);
    }
    return result;
}
