/*
 * Rejects a pair of frames by a chain of tests that runs from plain field comparisons to the
 * pairing of faces. The guards on faces and block counts must come before the cell loop, which
 * indexes without checks of its own. Pairing walks the faces of `a` and marks in a shared `used`
 * vector the faces of `b` it takes; the caller then reads the same vector to judge the faces of
 * `b` left over.
 */
#include "selection/MatchesImmediateBurst.h"

#include "model/EyeState.h"
#include "model/FilePath.h"
#include "model/Photo.h"
#include "model/Resemblance.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/FaultChecks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

constexpr double greatestSeconds = 0.5;
constexpr qsizetype blockValues = 192;
constexpr int greatestFingerprintBits = 10;
constexpr double greatestResemblance = 4.0;
constexpr int greatestCellDifference = 18;
constexpr double comparedFaceWidth = 80; // preview pixels
constexpr double turnBelow = 0.52;
constexpr int greatestAppearanceBits = 22;

// Reads 192 values from both lists, so the caller must have confirmed both sizes. One value 19
// apart is enough to reject.
bool cellsAlike(const QList<int> &a, const QList<int> &b)
{
    for (qsizetype i = 0; i < blockValues; ++i) {
        if (std::abs(a[i] - b[i]) > greatestCellDifference)
            return false;
    }
    return true;
}

bool samePerson(const Face &f, const Face &c)
{
    if (std::abs(f.yaw.value_or(0) - c.yaw.value_or(0)) >= turnBelow)
        return false;
    // A missing appearance hash on either side counts as a different person.
    return f.appearance && c.appearance
        && std::popcount(*f.appearance ^ *c.appearance) <= greatestAppearanceBits;
}

// Every face of `a` large enough to compare paired with exactly one face of `b`, widest faces first;
// `used` marks the faces of `b` taken.
bool pairFaces(const Photo &a, const Photo &b, std::vector<bool> &used)
{
    QList<Face> faces = a.faces;
    // Each face taken narrows the choice for the later ones, so the order decides which pairs are
    // ambiguous.
    std::stable_sort(faces.begin(), faces.end(), [](const Face &x, const Face &y) { return x.w > y.w; });
    for (const Face &f : faces) {
        qsizetype candidate = -1;
        int candidates = 0;
        for (qsizetype i = 0; i < b.faces.size(); ++i) {
            if (!used[size_t(i)] && Selection::matchingFaceBoxes(f, b.faces[i])) {
                candidate = i;
                ++candidates;
            }
        }
        if (candidates == 0) {
            if (previewFaceWidth(f, a) < comparedFaceWidth)
                continue;
            return false;
        }
        // Two free matches reject the photos even when the face is small, because the pairing must
        // be unambiguous.
        if (candidates > 1)
            return false;
        const Face &c = b.faces[candidate];
        // One wide face of the two is enough to require the person check; two small faces pair by
        // their boxes alone.
        if (std::max(previewFaceWidth(f, a), previewFaceWidth(c, b)) >= comparedFaceWidth
            && !samePerson(f, c))
            return false;
        used[size_t(candidate)] = true;
    }
    return true;
}

} // namespace

bool Selection::matchesImmediateBurst(const Photo &a, const Photo &b)
{
    if (!a.captured || !b.captured || std::abs(*a.captured - *b.captured) > greatestSeconds)
        return false;
    if (a.camera.isEmpty() || a.camera != b.camera || a.width != b.width || a.height != b.height
        || a.monochrome != b.monochrome || FilePath::folder(a.path) != FilePath::folder(b.path))
        return false;
    if (a.faces.isEmpty() || b.faces.isEmpty() || a.blocks.size() != blockValues
        || b.blocks.size() != blockValues
        || std::popcount(a.fingerprint ^ b.fingerprint) > greatestFingerprintBits
        || resemblance(a, b, true) > greatestResemblance)
        return false;
    if (WeddingMoments::confirmed(a.topics.value_or(QList<Topic> {}))
        != WeddingMoments::confirmed(b.topics.value_or(QList<Topic> {})))
        return false;
    if (!cellsAlike(a.blocks, b.blocks))
        return false;
    std::vector<bool> used(size_t(b.faces.size()), false);
    if (!pairFaces(a, b, used))
        return false;
    bool paired = false;
    for (qsizetype i = 0; i < b.faces.size(); ++i) {
        paired = paired || used[size_t(i)];
        if (!used[size_t(i)] && previewFaceWidth(b.faces[i], b) >= comparedFaceWidth)
            return false;
    }
    // When all faces are small and no boxes match, nothing has been rejected yet, but nothing
    // links the people either.
    return paired;
}
