#include "grouping/BurstCadence.h"

#include "grouping/CameraSource.h"
#include "grouping/PhotoLookup.h"
#include "model/Photo.h"
#include "model/PhotoTraits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

// Frames that follow within this many seconds are a burst.
constexpr double burstStep = 0.85;
// ... and so are three frames within `tripleSpan` whose steps stay within `tripleStep`.
constexpr double tripleSpan = 3.0;
constexpr double tripleStep = 2.0;
// A burst frame further than this from its predecessor starts a new run.
constexpr double runBreak = 2.0;

constexpr double framingChange = 0.15;
constexpr int contentChangeBits = 32;
constexpr qsizetype blockValues = 192;
constexpr double contentChangeMean = 48.0;

// Mean absolute difference of two lists of 192 block values, summed in 64 bits: a stored document may
// hold any int.
double meanBlockDifference(const Photo &a, const Photo &b)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < blockValues; ++i)
        sum += std::llabs(qint64(a.blocks[i]) - qint64(b.blocks[i]));
    return double(sum) / double(blockValues);
}

// Whether frame b can't continue a run of frame a: the framing turned, or the picture is another one.
bool cuts(const Photo &a, const Photo &b)
{
    if (a.width > 0 && b.width > 0 && std::abs(aspect(a) - aspect(b)) > framingChange)
        return true;
    return std::popcount(a.fingerprint ^ b.fingerprint) >= contentChangeBits && a.blocks.size() == blockValues
        && b.blocks.size() == blockValues && meanBlockDifference(a, b) > contentChangeMean;
}

// The runs of a stretch of frames in capture order, every one of them dated.
void timedRuns(const QList<const Photo *> &frames, QList<QList<QString>> &runs)
{
    const qsizetype n = frames.size();
    if (n < 2)
        return;
    const auto t = [&](qsizetype i) { return *frames[i]->captured; };
    const auto burstFrame = [&](qsizetype i) {
        if (i > 0 && t(i) - t(i - 1) <= burstStep)
            return true;
        if (i < n - 1 && t(i + 1) - t(i) <= burstStep)
            return true;
        for (qsizetype j = std::max<qsizetype>(0, i - 2); j <= std::min(i, n - 3); ++j) {
            if (t(j + 2) - t(j) <= tripleSpan && t(j + 1) - t(j) <= tripleStep
                && t(j + 2) - t(j + 1) <= tripleStep)
                return true;
        }
        return false;
    };
    QList<QString> open;
    const auto close = [&] {
        if (open.size() >= 2)
            runs.append(open);
        open.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!burstFrame(i)) {
            close();
            continue;
        }
        if (i > 0 && t(i) - t(i - 1) > runBreak)
            close();
        open.append(frames[i]->path);
    }
    close();
}

} // namespace

namespace BurstCadence {

QList<QList<QString>> runs(const QList<CaptureScene> &scenes, const QList<Photo> &photos)
{
    const QHash<QString, const Photo *> lookup = photoLookup(photos);
    QList<QList<QString>> result;
    for (const CaptureScene &scene : scenes) {
        QList<const Photo *> usable;
        for (const QString &id : scene.photoIDs) {
            const Photo *photo = lookup.value(id);
            if (photo && photo->captured && !photo->error && !photo->camera.isEmpty())
                usable.append(photo);
        }
        for (const QList<const Photo *> &frames : groupBySource(usable)) {
            qsizetype stretch = 0;
            for (qsizetype i = 1; i <= frames.size(); ++i) {
                if (i == frames.size() || cuts(*frames[i - 1], *frames[i])) {
                    timedRuns(frames.mid(stretch, i - stretch), result);
                    stretch = i;
                }
            }
        }
    }
    return result;
}

} // namespace BurstCadence
