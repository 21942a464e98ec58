#include "selection/WeddingCeremonyCoverage.h"

#include "grouping/BurstCadence.h"
#include "grouping/PhotoLookup.h"
#include "grouping/WeddingCameraRoll.h"
#include "model/Photo.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "selection/Readable.h"
#include "selection/RollSequence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr qsizetype leastBurstFrames = 3;
// First to last frame of a burst.
constexpr double longestBurst = 4;
// Every burst frame's colours lie within this of the burst's first frame.
constexpr double greatestBurstResemblance = 14;
// The frames before and after the burst are at most this far from it.
constexpr double longestPause = 90;
constexpr qsizetype blockValues = 192;
// One block difference's share of its channel's mean difference (1/64).
constexpr double channelMeanWeight = 0.015625;
constexpr double leastCompositionChange = 18;

// Whether the framing of b differs from that of a: the block differences that remain once each channel's
// mean shift (a brighter, darker or tinted frame) is removed average at least 18. False when either lacks
// its blocks, the two differ in colour kind, or b is unreadable.
bool compositionChanged(const Photo &a, const Photo &b)
{
    if (a.blocks.size() != blockValues || b.blocks.size() != blockValues)
        return false;
    if (a.monochrome != b.monochrome || !readable(b))
        return false;
    // A stored document may hold any int, so differences are taken in 64 bits.
    const auto difference = [&](qsizetype i) { return double(qint64(a.blocks[i]) - qint64(b.blocks[i])); };
    std::array<double, 3> mean {};
    for (qsizetype i = 0; i < blockValues; ++i)
        mean[i % 3] += difference(i) * channelMeanWeight;
    double change = 0;
    for (qsizetype i = 0; i < blockValues; ++i)
        change += std::abs(difference(i) - mean[i % 3]);
    return change / double(blockValues) >= leastCompositionChange;
}

// Whether `frame` may belong to a ceremony burst that opens with `first`.
bool ceremonyFrame(const Photo &first, const Photo &frame, const QHash<QString, QList<Topic>> &tags)
{
    const QList<Topic> topics = tags.value(frame.path);
    return topics.contains(Topic::ceremony) && !topics.contains(Topic::backstage) && !frame.faces.isEmpty()
        && !SceneSelection::formal(frame) && readable(frame)
        && Selection::resemblance(first, frame, true) <= greatestBurstResemblance;
}

} // namespace

namespace WeddingCeremonyCoverage {

QList<QList<QString>> sequences(
    const QList<Photo> &photos, const QList<CaptureScene> &scenes, const QHash<QString, QList<Topic>> &tags)
{
    const QHash<QString, const Photo *> byID = photoLookup(photos);
    QHash<QString, QList<QString>> burstsByFirst;
    for (const QList<QString> &burst : BurstCadence::runs(scenes, photos)) {
        if (burst.size() >= leastBurstFrames && !burstsByFirst.contains(burst.front()))
            burstsByFirst.insert(burst.front(), burst);
    }

    QList<RollSequence> found;
    for (const QList<Photo> &roll : WeddingCameraRoll::ordered(photos)) {
        // Position 0 opens no burst: a burst needs a frame before it.
        for (qsizetype i = 1; i < roll.size(); ++i) {
            const auto burst = burstsByFirst.constFind(roll[i].path);
            if (burst == burstsByFirst.cend())
                continue;
            const qsizetype end = i + burst->size();
            if (end >= roll.size() || roll[end - 1].path != burst->back())
                continue;
            // Every photo of a roll has a capture time.
            const Photo &first = roll[i];
            const Photo &last = roll[end - 1];
            if (*last.captured - *first.captured > longestBurst)
                continue;
            const bool ceremony = std::all_of(burst->cbegin(), burst->cend(), [&](const QString &id) {
                const Photo *frame = byID.value(id);
                return !frame || ceremonyFrame(first, *frame, tags);
            });
            if (!ceremony)
                continue;
            const Photo &before = roll[i - 1];
            const Photo &after = roll[end];
            if (*first.captured - *before.captured > longestPause
                || *after.captured - *last.captured > longestPause)
                continue;
            if (compositionChanged(first, before) && compositionChanged(first, after))
                found.append({ first, *burst });
        }
    }
    return inCaptureOrder(std::move(found));
}

} // namespace WeddingCeremonyCoverage
