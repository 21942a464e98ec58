#include "selection/ShootingTimeline.h"

#include "grouping/WeddingCameraRoll.h"
#include "model/Photo.h"
#include "model/Resemblance.h"
#include "selection/Readable.h"

#include <algorithm>

namespace {

// A sequence lasts less than this from its first frame ...
constexpr double longestSpan = 29;
// ... and pauses less than this between two frames.
constexpr double longestGap = 12;
// Before this much time from the first frame, a change of look never opens a sequence.
constexpr double settlingTime = 5;
// A frame's look changed when it differs above this from the latest frame ...
constexpr double latestLookChange = 29;
// ... and above this from the first.
constexpr double firstLookChange = 24;

// Whether `photo` continues the sequence that opened with `first` and last took `latest`.
bool joins(const Photo &first, const Photo &latest, const Photo &photo)
{
    const double sinceFirst = *photo.captured - *first.captured;
    const double sinceLatest = *photo.captured - *latest.captured;
    if (!(sinceFirst < longestSpan && sinceLatest < longestGap))
        return false;
    if (sinceFirst < settlingTime)
        return true;
    if (Selection::resemblance(latest, photo, true) <= latestLookChange)
        return true;
    return Selection::resemblance(first, photo, true) <= firstLookChange;
}

} // namespace

namespace SceneSelection {

QList<QList<QString>> timeline(const QList<Photo> &photos)
{
    QList<const Photo *> walk;
    for (const Photo &photo : photos) {
        if (photo.captured && readable(photo))
            walk.append(&photo);
    }
    std::stable_sort(walk.begin(), walk.end(),
        [](const Photo *a, const Photo *b) { return WeddingCameraRoll::chronological(*a, *b); });

    QList<QList<QString>> sequences;
    const Photo *first = nullptr;
    const Photo *latest = nullptr;
    for (const Photo *photo : walk) {
        if (first && joins(*first, *latest, *photo)) {
            sequences.back().append(photo->path);
        } else {
            sequences.append({ photo->path });
            first = photo;
        }
        latest = photo;
    }
    return sequences;
}

} // namespace SceneSelection
