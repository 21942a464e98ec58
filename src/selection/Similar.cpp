/*
 * Judges whether two photos show the same picture, with rules that depend on the shooting type.
 * Unreadable or blank frames, differing aspects and type-specific conflicts refuse first. Flash
 * twins and, at weddings, immediate bursts are then accepted without further comparison. The
 * remaining pairs must agree in their faces, after which a colour and black-and-white version may
 * pass without capture times, while others must also meet the limits on time, camera, fingerprint
 * and colour.
 */
#include "selection/Similar.h"

#include "analysis/FrameEvidence.h"
#include "model/FilePath.h"
#include "model/Photo.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/FaultChecks.h"
#include "selection/MatchesImmediateBurst.h"
#include "selection/SceneSelectionChecks.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr double aspectChangeBelow = 0.08;
constexpr double faceShiftBelow = 0.11;
constexpr double faceWidthChangeBelow = 0.07;
constexpr int versionFingerprintBitsBelow = 5;
constexpr double versionResemblanceBelow = 7.0;
constexpr double greatestSeconds = 7.0;
constexpr int commerceFingerprintBitsBelow = 9;
constexpr double commerceResemblanceBelow = 14.0;
constexpr double greatestAnimalShapeChange = 0.22;
constexpr double greatestAnimalAreaChange = 0.28;
constexpr int fingerprintBitsBelow = 11;
constexpr double resemblanceBelow = 18.0;

// Checks one direction only, and two of the member's faces may match the same candidate face. A
// member without faces passes, so the caller compares the counts first.
bool facesFound(const Photo &member, const Photo &candidate)
{
    return std::all_of(member.faces.cbegin(), member.faces.cend(), [&](const Face &f) {
        return std::any_of(candidate.faces.cbegin(), candidate.faces.cend(), [&](const Face &c) {
            return std::abs(f.x - c.x) + std::abs(f.y - c.y) < faceShiftBelow
                && std::abs(f.w - c.w) < faceWidthChangeBelow;
        });
    });
}

// Whether the main animals of two frames keep their shape and size; true when either frame has none.
bool sameMainAnimal(const Photo &a, const Photo &b)
{
    const QList<AnimalSubject> animalsA = SceneSelection::primaryAnimals(a);
    const QList<AnimalSubject> animalsB = SceneSelection::primaryAnimals(b);
    if (animalsA.isEmpty() || animalsB.isEmpty())
        return true;
    // The front animal is the most detailed of those large enough, which need not be the largest.
    const AnimalSubject &x = animalsA.front();
    const AnimalSubject &y = animalsB.front();
    const double ratioX = x.w / std::max(x.h, 0.01);
    const double ratioY = y.w / std::max(y.h, 0.01);
    // Sides of 0.4 x 0.2 and 0.3 x 0.2 give ratios 2 and 1.5, a change of 0.5 / 2 = 0.25, which is
    // too much. The 0.01 floors keep a zero height or ratio from dividing by zero.
    if (std::abs(ratioX - ratioY) / std::max({ ratioX, ratioY, 0.01 }) > greatestAnimalShapeChange)
        return false;
    const double areaX = std::max(x.w, 0.0) * std::max(x.h, 0.0);
    const double areaY = std::max(y.w, 0.0) * std::max(y.h, 0.0);
    // The change is relative to the larger area: 0.08 against 0.06 gives 0.25 and passes.
    return std::abs(areaX - areaY) / std::max({ areaX, areaY, 0.001 }) <= greatestAnimalAreaChange;
}

} // namespace

std::optional<WeddingMoment> Selection::ownMoment(const Photo &photo)
{
    return WeddingMoments::fromTags(photo.topics.value_or(QList<Topic> {}));
}

bool Selection::similar(const Photo &a, const Photo &b, ShootingType type)
{
    if (a.error || b.error || nearlyBlank(a) || nearlyBlank(b))
        return false;
    // Frames of 3:2 and 4:3 differ by about 0.17 and stop here, before any of the early
    // acceptances.
    if (std::abs(aspect(a) - aspect(b)) >= aspectChangeBelow)
        return false;
    switch (type) {
    case ShootingType::commerce:
        if (FrameEvidence::differsForCommerce(a, b))
            return false;
        break;
    case ShootingType::wedding: {
        const std::optional<WeddingMoment> ma = ownMoment(a);
        const std::optional<WeddingMoment> mb = ownMoment(b);
        // Two known, different moments refuse; when either is unknown the pair goes on to the
        // other tests.
        if (ma && mb && *ma != *mb)
            return false;
        break;
    }
    case ShootingType::portrait:
        if (FilePath::folder(a.path) != FilePath::folder(b.path))
            return false;
        break;
    default:
        break;
    }
    // A clean frame and its flash-banded twin are the same picture.
    if (flashReplacement(a, b) || flashReplacement(b, a))
        return true;
    // Stands before the face comparison, so a burst pair can pass even when its face counts
    // differ.
    if (type == ShootingType::wedding && matchesImmediateBurst(a, b))
        return true;
    if (a.faces.size() != b.faces.size() || !facesFound(a, b))
        return false;

    const int fp = std::popcount(a.fingerprint ^ b.fingerprint);
    // True when exactly one of the two is monochrome; the resemblance below then runs with its
    // last argument false.
    const bool mono = a.monochrome != b.monochrome;
    const double r = resemblance(a, b, !mono);
    // A colour frame and its black-and-white version, with or without capture times.
    if (mono && fp < versionFingerprintBitsBelow && r < versionResemblanceBelow)
        return true;
    // A mixed pair that missed the version limits is not refused for that and continues here under
    // the ordinary ones. An undated pair can go no further.
    if (!a.captured || !b.captured || std::abs(*a.captured - *b.captured) > greatestSeconds)
        return false;
    // Cameras refuse only when both are known and differ.
    if (!a.camera.isEmpty() && !b.camera.isEmpty() && a.camera != b.camera)
        return false;
    // Products get tighter limits: at most 8 differing bits, against 10 for the other types.
    if (type == ShootingType::commerce)
        return fp < commerceFingerprintBitsBelow && r < commerceResemblanceBelow;
    if (type == ShootingType::animal && !sameMainAnimal(a, b))
        return false;
    return fp < fingerprintBitsBelow && r < resemblanceBelow;
}
