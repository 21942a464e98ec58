#include "selection/WeddingGroupCoverage.h"

#include "grouping/WeddingCameraRoll.h"
#include "model/Photo.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "selection/PortraitTests.h"
#include "selection/Readable.h"
#include "selection/RollSequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double leastLineupHeight = 0.027;
// Line-up faces and the subjects of a small formal line-up turn their heads less than this.
constexpr double greatestTurn = 0.68;
constexpr qsizetype leastLargeGroup = 5;
// The lower face edges of a large group lie at most this far apart.
constexpr double greatestLargeGroupSpread = 0.36;
constexpr qsizetype fewestSmallSubjects = 3;
constexpr qsizetype mostSmallSubjects = 4;
// A frame repeats its run's line-up at most this long after the run's first frame ...
constexpr double greatestRunTime = 7;
// ... and, outside small formal line-ups, with at most this many faces more or fewer ...
constexpr qsizetype greatestFaceCountDifference = 2;
// ... and colours at most this different.
constexpr double greatestResemblance = 23;
constexpr qsizetype leastSequencePhotos = 2;

bool facingForward(double yaw)
{
    return std::abs(yaw) < greatestTurn;
}

// A face that can stand in a line-up; an unknown head turn passes.
bool lineupFace(const Face &face)
{
    return face.h >= leastLineupHeight && (!face.yaw || facingForward(*face.yaw));
}

} // namespace

bool WeddingGroupCoverage::smallFormalLineup(const Photo &photo)
{
    const QList<Face> people = SceneSelection::subjects(photo);
    if (people.size() < fewestSmallSubjects || people.size() > mostSmallSubjects
        || !SceneSelection::formal(photo))
        return false;
    return std::all_of(people.cbegin(), people.cend(),
        [](const Face &face) { return face.yaw && facingForward(*face.yaw); });
}

namespace {

bool groupPortrait(const Photo &photo)
{
    double lowest = 0;
    double highest = 0;
    qsizetype count = 0;
    for (const Face &face : photo.faces) {
        if (!lineupFace(face))
            continue;
        lowest = count == 0 ? face.y : std::min(lowest, face.y);
        highest = count == 0 ? face.y : std::max(highest, face.y);
        ++count;
    }
    if (count >= leastLargeGroup)
        return highest - lowest <= greatestLargeGroupSpread;
    return WeddingGroupCoverage::smallFormalLineup(photo);
}

// Whether `later`, of the same camera roll, shows the line-up that opened its run with `first`.
bool sameLineup(const Photo &first, const Photo &later)
{
    if (!first.captured || !later.captured)
        return false;
    const double seconds = *later.captured - *first.captured;
    if (seconds > greatestRunTime)
        return false;
    const bool smallFirst = WeddingGroupCoverage::smallFormalLineup(first);
    const bool smallLater = WeddingGroupCoverage::smallFormalLineup(later);
    if (smallFirst || smallLater)
        return smallFirst && smallLater && SceneSelection::portraitMatch(first, later, seconds);
    return std::abs(first.faces.size() - later.faces.size()) <= greatestFaceCountDifference
        && Selection::resemblance(first, later, true) <= greatestResemblance;
}

} // namespace

namespace WeddingGroupCoverage {

QList<QList<QString>> sequences(const QList<Photo> &photos)
{
    QList<Photo> candidates;
    for (const Photo &photo : photos) {
        if (readable(photo) && groupPortrait(photo))
            candidates.append(photo);
    }

    QList<RollSequence> found;
    QList<const Photo *> run;
    const auto close = [&] {
        if (run.size() >= leastSequencePhotos) {
            QList<QString> ids;
            for (const Photo *photo : run)
                ids.append(photo->path);
            found.append({ *run.front(), ids });
        }
        run.clear();
    };
    const QList<QList<Photo>> rolls = WeddingCameraRoll::ordered(candidates);
    for (const QList<Photo> &roll : rolls) {
        for (const Photo &photo : roll) {
            if (run.isEmpty() || !sameLineup(*run.front(), photo))
                close();
            run.append(&photo);
        }
        close();
    }
    return inCaptureOrder(std::move(found));
}

} // namespace WeddingGroupCoverage
