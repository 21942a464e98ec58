/*
 * Looks through each photo's neighbours in capture order for proof that the scene could have been
 * sharper, and maps the photo's id to the file name of that proof. Frames already decided on,
 * unreadable, or soft for another known reason are passed over first. A faceless wedding frame is
 * then tried against pairs of frames with faces; if no pair is found, it goes on to the general
 * search like the other frames. Both searches share the tests for framing, cleanliness and
 * relative sharpness, each with its own limits.
 */
#include "selection/SharperNeighbors.h"

#include "analysis/FrameEvidence.h"
#include "model/CaptureOrder.h"
#include "model/EffectiveRules.h"
#include "model/FilePath.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "model/WeddingJob.h"
#include "selection/FaultChecks.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr qsizetype neighbourReach = 6;
constexpr double greatestFacelessSharpness = 17;
constexpr double searchedSharpnessBelow = 14;
constexpr double neighbourFactor = 1.85;
constexpr double neighbourFloor = 10;
constexpr double cleanClippedBelow = 0.7;
constexpr int neighbourFingerprintBits = 16;
constexpr double neighbourResemblanceBelow = 7.0;

// A face reference qualifies under close limits or, for a very soft photo, under loose ones. The
// loose set accepts more time and difference but asks for a much larger gain in sharpness.
constexpr double closeSeconds = 2.0;
constexpr int closeFingerprintBits = 12;
constexpr double closeFactor = 1.55;
constexpr double closeFloor = 10;
constexpr double closeResemblance = 10;
constexpr double looseSeconds = 45;
constexpr double looseFrameSharpness = 4;
constexpr int looseFingerprintBits = 28;
constexpr double looseFactor = 4;
constexpr double looseFloor = 12;
constexpr double looseResemblance = 21;
constexpr double closePairTolerance = 0.065;
constexpr double bracketingPairTolerance = 0.13;
constexpr double pairSizeTolerance = 0.075;

constexpr qsizetype blockValues = 192;

QList<Topic> tagsOf(const QHash<QString, QList<Topic>> &tags, const Photo &photo)
{
    return tags.value(photo.path);
}

bool sameFraming(const Photo &a, const Photo &b)
{
    // Exact equality throughout. Two empty camera texts would also match, which is why
    // sharperNeighbors skips photos without one.
    return a.camera == b.camera && a.width == b.width && a.height == b.height && a.monochrome == b.monochrome
        && FilePath::folder(a.path) == FilePath::folder(b.path);
}

bool smeared(const Photo &photo)
{
    // A photo without technical results counts as not smeared.
    return photo.technical && photo.technical->smear;
}

// A frame clean enough to show what another frame should have looked like.
bool cleanReference(const WeddingJob &job, const Photo &photo)
{
    return !photo.error && !photo.visionFailed && !nearlyBlank(photo) && photo.clipped < cleanClippedBelow
        && !smeared(photo) && !Selection::meaningfulBand(photo) && !setAsideByPhotographer(job, photo.path);
}

int differingBits(const Photo &a, const Photo &b)
{
    return std::popcount(a.fingerprint ^ b.fingerprint);
}

bool clearlySharper(const Photo &candidate, double sharpness, double factor, double floor)
{
    // The floor decides for very soft photos: with factor 1.85 and floor 10, sharpness 4 asks for
    // 10 rather than 7.4, while sharpness 8 asks for 14.8.
    return candidate.sharpness >= std::max(floor, factor * sharpness);
}

bool sharperNeighbour(const WeddingJob &job, const Photo &photo, const Photo &candidate)
{
    // This also rules out the photo itself, which lies inside its own search window: with a factor
    // above 1 and a positive floor, no frame is clearly sharper than itself.
    if (!clearlySharper(candidate, photo.sharpness, neighbourFactor, neighbourFloor))
        return false;
    if (!sameFraming(photo, candidate) || !Selection::closeInTime(photo, candidate))
        return false;
    // Equal counts come first, so the face matching that follows cannot overlook an extra face in
    // the candidate.
    if (candidate.faces.size() != photo.faces.size())
        return false;
    if (!Selection::everyFaceMatched(photo, candidate) || !cleanReference(job, candidate))
        return false;
    if (differingBits(photo, candidate) > neighbourFingerprintBits
        || !(Selection::resemblance(photo, candidate, true) < neighbourResemblanceBelow))
        return false;
    return job.shootingType != ShootingType::commerce || !FrameEvidence::differsForCommerce(photo, candidate);
}

bool meantWithoutPeople(const QList<Topic> &tags)
{
    static const QList<Topic> peopleless
        = { Topic::still, Topic::details, Topic::weddingDetails, Topic::decorEmpty, Topic::venue };
    return std::any_of(tags.begin(), tags.end(), [](Topic topic) { return peopleless.contains(topic); });
}

bool faceReferenceCandidate(const WeddingJob &job, const Photo &photo, const Photo &candidate)
{
    if (candidate.faces.isEmpty() || blurred(candidate) || !candidate.captured)
        return false;
    if (!sameFraming(photo, candidate) || !cleanReference(job, candidate))
        return false;
    // Reads the photo's capture time unchecked; missingFaceFocusReference has returned before this
    // for an undated photo.
    const double seconds = std::abs(*candidate.captured - *photo.captured);
    const int bits = differingBits(photo, candidate);
    // Once these three conditions hold, the close resemblance limit alone decides. A candidate 1 s
    // away that resembles at 15 is refused here, without a try at the loose limit of 21.
    if (seconds <= closeSeconds && bits <= closeFingerprintBits
        && clearlySharper(candidate, photo.sharpness, closeFactor, closeFloor))
        return Selection::resemblance(photo, candidate, true) <= closeResemblance;
    // At the greatest allowed sharpness of 4 the candidate needs 16; at 2 the floor of 12 applies
    // instead of 8.
    return seconds <= looseSeconds && photo.sharpness <= looseFrameSharpness && bits <= looseFingerprintBits
        && clearlySharper(candidate, photo.sharpness, looseFactor, looseFloor)
        && Selection::resemblance(photo, candidate, true) <= looseResemblance;
}

bool sameFacePlace(const Photo &a, const Photo &b, double tolerance)
{
    // One matching pair of boxes is enough, whatever the other faces do. Position and size are
    // each compared as the sum of their two absolute differences.
    for (const Face &fa : a.faces)
        for (const Face &fb : b.faces)
            if (std::abs(fa.x - fb.x) + std::abs(fa.y - fb.y) < tolerance
                && std::abs(fa.w - fb.w) + std::abs(fa.h - fb.h) < pairSizeTolerance)
                return true;
    return false;
}

} // namespace

std::optional<Photo> Selection::missingFaceFocusReference(const Photo &photo, const QList<Photo> &neighbors,
    const WeddingJob &job, const QHash<QString, QList<Topic>> &tags)
{
    if (!photo.captured || meantWithoutPeople(tagsOf(tags, photo)))
        return std::nullopt;
    // The pointers refer into `neighbors`, which must outlive the search; the result is returned
    // as a copy.
    QList<const Photo *> candidates;
    for (const Photo &candidate : neighbors)
        if (faceReferenceCandidate(job, photo, candidate))
            candidates.append(&candidate);

    const double at = *photo.captured;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const Photo &a = *candidates[i];
        const double da = std::abs(*a.captured - at);
        for (qsizetype j = i + 1; j < candidates.size(); ++j) {
            const Photo &b = *candidates[j];
            const double db = std::abs(*b.captured - at);
            double tolerance = closePairTolerance;
            if (std::max(da, db) > closeSeconds) {
                // When either frame is more than 2 s away, a must come before the photo and b
                // after it. This relies on `neighbors` being in capture order, since a is taken
                // from the earlier place. Frames 10 s before and 4 s after pass, and are compared
                // with the wider position tolerance.
                if (!(*a.captured<at && * b.captured> at))
                    continue;
                tolerance = bracketingPairTolerance;
            }
            // Equal distances give b, the later place in the list.
            if (sameFacePlace(a, b, tolerance))
                return db > da ? a : b;
        }
    }
    return std::nullopt;
}

QHash<QString, QString> Selection::sharperNeighbors(const WeddingJob &in, const Rules &rules,
    const QHash<QString, Photo> &byID, const QHash<QString, QList<Topic>> &tags)
{
    // Rules that ignore focus or prefer blur end the work before any photo is compared.
    if ((rules.technicalRules && rules.technicalRules->focus == QualityMode::ignore)
        || rules.blur == CreativeMode::prefer)
        return {};
    // Ids without a photo in `byID` drop out here, so the six places on each side count only
    // photos that were found.
    QList<Photo> ordered;
    for (const QString &id : orderedIDs(in)) {
        const auto found = byID.constFind(id);
        if (found != byID.constEnd())
            ordered.append(*found);
    }

    const bool wedding = type(in) == ShootingType::wedding;
    QHash<QString, QString> found;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const Photo &photo = ordered[i];
        // The capture time, camera and block checks also prepare the comparisons below, which use
        // all three.
        if (in.decisions.contains(photo.path) || photo.error || nearlyBlank(photo) || blurred(photo)
            || smeared(photo) || photo.camera.isEmpty() || !photo.captured
            || photo.blocks.size() != blockValues
            || FrameEvidence::suggestsIntentionalMotion(photo, tagsOf(tags, photo)))
            continue;
        // The window is cut at both ends of the roll: with 20 photos, index 2 searches 0 to 8.
        // `end` is exclusive.
        const qsizetype first = std::max<qsizetype>(0, i - neighbourReach);
        const qsizetype end = std::min(i + neighbourReach + 1, ordered.size());

        // After failed vision an empty face list does not show that the frame is faceless, so such
        // a photo skips this search.
        if (wedding && photo.faces.isEmpty() && !photo.visionFailed
            && photo.sharpness <= greatestFacelessSharpness) {
            if (const auto reference
                = missingFaceFocusReference(photo, ordered.mid(first, end - first), in, tags)) {
                found.insert(photo.path, FilePath::lastComponent(reference->path));
                continue;
            }
        }
        // A faceless wedding frame with sharpness from 14 to 17 that found no reference ends here.
        if (!(photo.sharpness < searchedSharpnessBelow))
            continue;
        // Takes the earliest qualifying neighbour in capture order, not the sharpest or the
        // nearest.
        for (qsizetype j = first; j < end; ++j) {
            if (sharperNeighbour(in, photo, ordered[j])) {
                found.insert(photo.path, FilePath::lastComponent(ordered[j].path));
                break;
            }
        }
    }
    return found;
}
