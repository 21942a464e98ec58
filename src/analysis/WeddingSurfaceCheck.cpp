/*
 * Decides from block colours and label scores together: the photo must first pass the colour and
 * face test, then a surface label must be strong enough while every blocker label stays weak.
 */
#include "analysis/WeddingSurfaceCheck.h"

#include <QStringList>

#include <algorithm>

namespace WeddingSurfaceCheck {

namespace {

constexpr int darkLimit = 415; // red + 2 × green + blue at most
constexpr int greySpread = 41; // largest minus smallest channel at most
constexpr int darkBlocksNeeded = 57;
constexpr int greyBlocksNeeded = 59;
constexpr float surfaceConfidence = 0.16f;
constexpr float blockerConfidence = 0.08f;

bool reaches(const QHash<QString, float> &labels, const QStringList &names, float threshold)
{
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        // An absent label never reaches a threshold, so an empty table names no surface and the
        // frame is not reported.
        const auto found = labels.constFind(name);
        return found != labels.constEnd() && *found >= threshold;
    });
}

} // namespace

bool eligible(const Photo &photo)
{
    // The size test guarantees 64 triples of red, green and blue, which keeps the reads in the
    // loop within range.
    if (!photo.faces.isEmpty() || photo.monochrome || photo.blocks.size() != 192)
        return false;
    int dark = 0;
    int grey = 0;
    for (qsizetype b = 0; b < 64; ++b) {
        const int r = photo.blocks.at(3 * b);
        const int g = photo.blocks.at(3 * b + 1);
        const int bl = photo.blocks.at(3 * b + 2);
        // Green counts double: a grey block of 103 per channel sums to 412 and is dark, one of 104
        // sums to 416 and is not.
        if (r + 2 * g + bl <= darkLimit)
            ++dark;
        if (std::max({ r, g, bl }) - std::min({ r, g, bl }) <= greySpread)
            ++grey;
    }
    return dark >= darkBlocksNeeded && grey >= greyBlocksNeeded;
}

bool likelyMisfire(const QHash<QString, float> &labels, const Photo &photo)
{
    static const QStringList surfaces
        = { "stairs", "pavement", "asphalt", "curb", "sidewalk", "ground", "floor" };
    static const QStringList blockers = { "people", "adult", "child", "pet", "person", "sport", "building",
        "door", "window", "portal", "sign", "decoration", "balloon", "flower", "shoe", "footwear",
        "reflection", "fireworks", "textile", "carpet", "wedding", "light", "spotlight" };
    // Blockers need only half the confidence of a surface, so floor at 0.3 is overruled by shoe at
    // 0.1.
    return eligible(photo) && reaches(labels, surfaces, surfaceConfidence)
        && !reaches(labels, blockers, blockerConfidence);
}

} // namespace WeddingSurfaceCheck
