/*
 * Finds photos whose side band recurs unchanged through a run of similar frames, which marks it as
 * scenery. Photos are put in capture order and their subjects computed once. Each photo that
 * passes the single-frame test is then compared with its neighbours in that order. One similar
 * neighbour without a matching band is enough to reject it. The job is only read, and the result
 * is a set of paths.
 */
#include "selection/StableBackgroundBands.h"

#include "model/FilePath.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "model/WeddingJob.h"
#include "selection/FaultChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double leastDark = 22;
constexpr double greatestWidth = 0.22;
constexpr int leastEdgeRange = 25;
constexpr qsizetype leastSubjects = 2;
constexpr double subjectClearance = 0.035;
constexpr double leastSubjectDetail = 18;
constexpr qsizetype seriesWindow = 10;
constexpr double greatestSeconds = 18;
constexpr double greatestResemblance = 10;
constexpr qsizetype leastSimilarFrames = 3;
constexpr int greatestCutDifference = 3;
constexpr double greatestDarkDifference = 12;
constexpr double greatestContrastDifference = 19;
constexpr qsizetype blockValues = 192;

// The pointer refers into the photo's own data and is valid only as long as that photo is; null
// means no band or one that runs along rows.
const ExposureBand *verticalBand(const Photo &photo)
{
    if (!photo.technical || !photo.technical->band
        || photo.technical->band->axis != ExposureBand::Axis::columns)
        return nullptr;
    return &*photo.technical->band;
}

// The brightness range down the column of blocks at the band's frame edge.
bool structuredEdge(const Photo &photo, bool nearStart)
{
    if (photo.blocks.size() != blockValues)
        return false;
    const int column = nearStart ? 0 : 7;
    // The seeds lie outside the range of 8-bit colour values, so the first row replaces both.
    int least = 255 * 4, greatest = -255 * 4;
    for (int row = 0; row < 8; ++row) {
        // Blocks are stored row by row with three values each: row 2, column 7 starts at (2 * 8 +
        // 7) * 3 = 69.
        const qsizetype at = (row * 8 + column) * 3;
        // The middle channel counts double: values 40, 60 and 80 give (40 + 120 + 80) / 4 = 60.
        const int v = (photo.blocks[at] + 2 * photo.blocks[at + 1] + photo.blocks[at + 2]) / 4;
        least = std::min(least, v);
        greatest = std::max(greatest, v);
    }
    return greatest - least >= leastEdgeRange;
}

bool candidate(const Photo &photo, const QList<Face> &subjects)
{
    const ExposureBand *band = verticalBand(photo);
    if (!band || Selection::flashSyncBand(*band) || band->dark < leastDark)
        return false;
    if (!photo.captured || photo.camera.isEmpty())
        return false;
    // The cut is counted in 128ths of the width. For a band at the start, cut 28 gives 0.219 and
    // passes, while 29 gives 0.227 and fails; at the far side the width is measured from the other
    // edge, so cut 100 passes.
    const double c = band->cut / 128.0;
    if ((band->nearStart ? c : 1 - c) > greatestWidth)
        return false;
    if (!structuredEdge(photo, band->nearStart))
        return false;
    if (subjects.size() < leastSubjects)
        return false;
    // Every subject must pass, and one without a measured detail fails. With a cut of 24 (0.1875)
    // at the start, a face must begin beyond 0.2225.
    return std::all_of(subjects.begin(), subjects.end(), [&](const Face &face) {
        const bool clear
            = band->nearStart ? face.x > c + subjectClearance : face.x + face.w < c - subjectClearance;
        return clear && face.detail && *face.detail >= leastSubjectDetail;
    });
}

// Reads `p.captured` unchecked, so `p` must already have passed `candidate`; only `q` is tested
// for a time here.
bool similarFrame(const Photo &p, qsizetype pSubjects, const Photo &q, qsizetype qSubjects)
{
    return q.captured && std::abs(*q.captured - *p.captured) <= greatestSeconds && q.camera == p.camera
        && q.width == p.width && q.height == p.height && q.monochrome == p.monochrome
        && FilePath::folder(q.path) == FilePath::folder(p.path) && qSubjects == pSubjects
        && Selection::resemblance(p, q, true) < greatestResemblance;
}

bool sameBand(const ExposureBand &band, const Photo &q)
{
    const ExposureBand *other = verticalBand(q);
    return other && other->nearStart == band.nearStart && !Selection::flashSyncBand(*other)
        && std::abs(other->cut - band.cut) <= greatestCutDifference
        && std::abs(other->dark - band.dark) <= greatestDarkDifference
        && std::abs(other->contrast - band.contrast) <= greatestContrastDifference;
}

} // namespace

QSet<QString> Selection::stableBackgroundBands(const WeddingJob &job)
{
    // Series order: by capture time, undated photos last in their stored order.
    QList<const Photo *> series;
    series.reserve(job.photos.size());
    for (const Photo &photo : job.photos)
        series.append(&photo);
    // Two undated photos compare as equal, which keeps the ordering consistent and lets the stable
    // sort preserve their stored order.
    std::stable_sort(series.begin(), series.end(), [](const Photo *a, const Photo *b) {
        if (!a->captured || !b->captured)
            return a->captured.has_value() && !b->captured.has_value();
        return *a->captured < *b->captured;
    });

    // Runs parallel to `series`: entry u holds the subjects of photo u, so neither list may be
    // reordered alone.
    QList<QList<Face>> subjects;
    subjects.reserve(series.size());
    for (const Photo *photo : series)
        subjects.append(SceneSelection::subjects(*photo));

    QSet<QString> stable;
    for (qsizetype u = 0; u < series.size(); ++u) {
        const Photo &p = *series[u];
        if (!candidate(p, subjects[u]))
            continue;
        // The band is present because `candidate` has just accepted this photo.
        const ExposureBand &band = *p.technical->band;
        qsizetype similar = 0;
        bool repeats = true;
        const qsizetype end = std::min(u + seriesWindow + 1, series.size());
        // The window is clipped at both ends and includes the photo itself: at u = 3 in a long
        // series it covers places 0 to 13.
        for (qsizetype v = std::max<qsizetype>(0, u - seriesWindow); v < end && repeats; ++v) {
            const Photo &q = *series[v];
            if (!similarFrame(p, subjects[u].size(), q, subjects[v].size()))
                continue;
            ++similar;
            repeats = sameBand(band, q);
        }
        if (repeats && similar >= leastSimilarFrames)
            stable.insert(p.path);
    }
    return stable;
}
