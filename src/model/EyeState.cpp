/*
 * Judges a face's eyes by a chain of early returns in which doubt comes first: an obstruction or a
 * turned head ends the chain before the opening is looked at. The overload with a photo tries a
 * stored refined verdict, then the preview width, and only then the face's own measurements.
 */
#include "model/EyeState.h"

#include "model/ScanPreview.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double turnedYaw = 0.49; // radians
constexpr double tiltedPitch = 0.36; // radians
constexpr double closedOpening = 0.115; // at most, with the closed-eyes hint
constexpr double openOpening = 0.17; // at least
constexpr double readableFaceWidth = 80; // preview pixels

} // namespace

Face::EyeState eyeState(const Face &face)
{
    if (face.eyeObstruction.value_or(false))
        return Face::EyeState::unclear;
    if (face.yaw && std::abs(*face.yaw) >= turnedYaw)
        return Face::EyeState::unclear;
    if (face.pitch && std::abs(*face.pitch) >= tiltedPitch)
        return Face::EyeState::unclear;
    if (!face.eyeOpenness)
        return Face::EyeState::unclear;
    // Both conditions are needed: an opening of 0.10 without the hint passes this test and the
    // next one and ends as `unclear`.
    if (face.eyeHint && *face.eyeOpenness <= closedOpening)
        return Face::EyeState::closed;
    if (*face.eyeOpenness >= openOpening)
        return Face::EyeState::open;
    return Face::EyeState::unclear;
}

double previewFaceWidth(const Face &face, const Photo &photo)
{
    const double width = photo.width;
    // The 1.0 keeps the division below defined for a photo without a size. At 6000 x 4000 the
    // scale is 1280 / 6000, so a face with w = 0.05 is 64 preview pixels wide, too few for a
    // verdict.
    const double longSide = std::max({ width, double(photo.height), 1.0 });
    return width * face.w * std::min(1.0, ScanPreview::longSide / longSide);
}

Face::EyeState eyeState(const Face &face, const Photo &photo)
{
    if (photo.useGroupEyes.value_or(false) && face.refinedEye) {
        // A text that is no verdict falls through to the measurement.
        if (const auto refined = fromRawValue<Face::EyeState>(*face.refinedEye))
            return *refined;
    }
    return previewFaceWidth(face, photo) >= readableFaceWidth ? eyeState(face) : Face::EyeState::unclear;
}
