/*
 * Picks out a photo's prominent faces and finds priority people again in other photos. `formal`
 * judges the faces that `subjects` keeps, while `matchedPriorityFaces` asks `priorityFaceIndex`
 * about each reference and drops faces claimed more than once. Matching prefers no answer to an
 * uncertain one.
 */
#include "model/SceneSelection.h"

#include "model/Photo.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Subjects
constexpr double leastSubjectHeight = 0.048;
constexpr double shareOfTallest = 0.56;

// Formal group portraits
constexpr qsizetype leastFormalSubjects = 3;
constexpr double greatestFormalSpread = 0.43;

// Priority faces on another photo
constexpr int hashBitsBelow = 22;
constexpr double greatestHeightRatio = 1.35;
constexpr double horizontalShiftBelow = 0.085;
constexpr double verticalShiftBelow = 0.08;
constexpr double yawDifferenceBelow = 0.48;

// The marked face must have an appearance hash, as it is dereferenced unchecked;
// `priorityFaceIndex` makes sure of that. All the tests must pass, and an absent yaw counts as 0.
bool resembles(const Face &marked, const Face &candidate)
{
    if (!candidate.appearance)
        return false;
    // The XOR leaves one set bit per differing hash bit: 21 differences pass, 22 don't.
    if (std::popcount(*marked.appearance ^ *candidate.appearance) >= hashBitsBelow)
        return false;
    // The order of the two faces doesn't matter: heights of 0.10 and 0.13 pass, 0.10 and 0.14
    // don't.
    if (std::min(marked.h, candidate.h) * greatestHeightRatio < std::max(marked.h, candidate.h))
        return false;
    if (std::abs(centreX(marked) - centreX(candidate)) >= horizontalShiftBelow)
        return false;
    if (std::abs(centreY(marked) - centreY(candidate)) >= verticalShiftBelow)
        return false;
    return std::abs(marked.yaw.value_or(0.0) - candidate.yaw.value_or(0.0)) < yawDifferenceBelow;
}

} // namespace

QList<Face> SceneSelection::subjects(const Photo &photo)
{
    if (photo.faces.isEmpty())
        return {};
    double tallest = photo.faces.front().h;
    for (const Face &face : photo.faces)
        tallest = std::max(tallest, face.h);
    // With a tallest face of 0.20 the threshold is 0.112; with one of 0.05 the share gives only
    // 0.028, so the floor of 0.048 applies.
    const double threshold = std::max(leastSubjectHeight, shareOfTallest * tallest);

    QList<Face> kept;
    for (const Face &face : photo.faces) {
        if (face.h >= threshold)
            kept.append(face);
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const Face &a, const Face &b) { return centreX(a) < centreX(b); });
    return kept;
}

bool SceneSelection::formal(const Photo &photo)
{
    const QList<Face> people = subjects(photo);
    // This also keeps the list below non-empty, so both iterators can be dereferenced.
    if (people.size() < leastFormalSubjects)
        return false;
    const auto [lowest, highest] = std::minmax_element(
        people.cbegin(), people.cend(), [](const Face &a, const Face &b) { return a.y < b.y; });
    return highest->y - lowest->y <= greatestFormalSpread;
}

std::optional<qsizetype> SceneSelection::priorityFaceIndex(
    const PriorityFaceReference &reference, const Photo &photo)
{
    // When the stored face no longer equals any face of its own photo, the search goes on by
    // resemblance.
    if (reference.photoID == photo.path) {
        const qsizetype own = photo.faces.indexOf(reference.face);
        if (own >= 0)
            return own;
    }
    if (!reference.face.appearance)
        return std::nullopt;
    std::optional<qsizetype> match;
    for (qsizetype i = 0; i < photo.faces.size(); ++i) {
        if (!resembles(reference.face, photo.faces[i]))
            continue;
        if (match) // ambiguous: never pick one of two look-alikes
            return std::nullopt;
        match = i;
    }
    return match;
}

QList<Face> SceneSelection::matchedPriorityFaces(
    const QList<PriorityFaceReference> &references, const Photo &photo)
{
    QList<qsizetype> positions; // in the order the references matched them
    QList<int> matches(photo.faces.size(), 0);
    // Only after all references are matched is it known which faces are claimed twice. If three
    // references match faces 2, 0 and 2, `positions` is 2, 0 and only face 0 is returned.
    for (const PriorityFaceReference &reference : references) {
        if (const std::optional<qsizetype> index = priorityFaceIndex(reference, photo)) {
            if (matches[*index]++ == 0)
                positions.append(*index);
        }
    }
    QList<Face> faces;
    for (const qsizetype index : positions) {
        if (matches[index] == 1)
            faces.append(photo.faces[index]);
    }
    return faces;
}
