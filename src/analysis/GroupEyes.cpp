/*
 * Gives unclear eyes in formal group photos a second look at higher resolution. refineGroupEyes
 * first asks whether any subject face is undecided, then takes the process-wide permit, picks a
 * decode size from the narrowest such face and decodes the original once. Each eligible face is
 * cropped from that one bitmap, detected again and matched to its old place. A clear verdict goes
 * into refinedEye, and the photo's two flags are set last.
 */
#include "analysis/GroupEyes.h"

#include "analysis/FaceCrop.h"
#include "analysis/Faces.h"
#include "imaging/Thumbnail.h"
#include "model/EyeState.h"
#include "model/PixelCrop.h"
#include "model/SceneSelection.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double targetFaceWidth = 110; // pixels, in the re-decoded image
constexpr double smallestFaceFraction = 0.01; // narrower faces ask as if they were this wide
constexpr int largestDecode = 4800;
constexpr int smallestDecode = 1600;
constexpr int defaultDecode = 2400;
constexpr double remeasuredFaceWidth = 96; // pixels in the re-decoded image
constexpr double cropMargin = 0.35; // of the face's width and height, on each side
constexpr double matchingOverlap = 0.6; // of the larger of the two areas

// A face is undecided exactly when its verdict within the photo is unclear.
bool undecided(const Face &face, const Photo &photo)
{
    return eyeState(face, photo) == Face::EyeState::unclear;
}

// Releases the permit on every way out.
class Permit {
public:
    // Blocks until the permit is free. A thread that already holds it would wait forever, so a
    // check must not be started from inside another.
    Permit() { Intake::highResolutionDecode().acquire(); }
    ~Permit() { Intake::highResolutionDecode().release(); }
    Permit(const Permit &) = delete;
    Permit &operator=(const Permit &) = delete;
};

double area(const QRectF &r)
{
    return r.width() * r.height();
}

// The face re-detected at the place of `face` in the decoded image, when exactly one matches.
std::optional<Face> redetect(const Face &face, const QImage &decoded, const FaceLandmarkDetector &detector)
{
    const double width = decoded.width(), height = decoded.height();
    // Face boxes measure y from the bottom and the bitmap from the top: y = 0.6 with h = 0.2 puts
    // the top edge at 0.2 of the height.
    const QRectF place(face.x * width, (1 - face.y - face.h) * height, face.w * width, face.h * height);
    // With the margin on both sides, a face 100 pixels wide asks for a crop 170 pixels wide.
    const QRect crop
        = pixelRect(place.left() - cropMargin * place.width(), place.top() - cropMargin * place.height(),
            place.width() * (1 + 2 * cropMargin), place.height() * (1 + 2 * cropMargin), decoded.size());
    if (crop.isEmpty())
        return std::nullopt;
    const QImage cropped = decoded.copy(crop);
    if (cropped.isNull())
        return std::nullopt;
    const auto found = Intake::detectFaces(cropped, detector);
    if (!found)
        return std::nullopt;
    std::optional<Face> match;
    int matches = 0;
    for (const Face &f : *found) {
        // Maps the detected box from the crop back into the decoded image, so that it can be
        // compared with `place`.
        const QRectF mapped(crop.left() + f.x * crop.width(), crop.top() + (1 - f.y - f.h) * crop.height(),
            f.w * crop.width(), f.h * crop.height());
        const QRectF common = mapped.intersected(place);
        // Measuring against the larger area also rejects a small box inside a big one. Two 100 x
        // 100 boxes shifted sideways by 30 pixels share 7,000 of 10,000 and match; shifted by 45
        // they share 5,500 and do not.
        if (!common.isEmpty() && area(common) > matchingOverlap * std::max(area(place), area(mapped))) {
            match = f;
            ++matches;
        }
    }
    // Two matches are ambiguous and count as none. The returned face keeps its box in crop
    // coordinates, so use its measures and not its position.
    return matches == 1 ? match : std::nullopt;
}

} // namespace

namespace Intake {

std::counting_semaphore<1> &highResolutionDecode()
{
    static std::counting_semaphore<1> permit(1);
    return permit;
}

bool needsGroupEyes(const Photo &photo)
{
    if (!SceneSelection::formal(photo))
        return false;
    const QList<Face> subjects = SceneSelection::subjects(photo);
    return std::any_of(subjects.begin(), subjects.end(), [&](const Face &f) { return undecided(f, photo); });
}

int groupEyesDecodeSize(const Photo &photo)
{
    // Face widths are fractions of the photo's width while the decode size is a long side; k
    // converts between them. For a 3000 x 4000 photo k is 1.333, so a face 0.05 wide asks for
    // 1.333 * 110 / 0.05, rounded up to 2934.
    const double k = std::max(photo.width, photo.height) / double(std::max(photo.width, 1));
    std::optional<double> largest;
    for (const Face &face : SceneSelection::subjects(photo)) {
        if (!undecided(face, photo))
            continue;
        const double request
            = std::min(double(largestDecode), k * targetFaceWidth / std::max(face.w, smallestFaceFraction));
        // The narrowest undecided face makes the largest request and so sets the size for all.
        largest = std::max(largest.value_or(request), request);
    }
    if (!largest)
        return std::max(defaultDecode, smallestDecode);
    return std::max(int(std::ceil(*largest)), smallestDecode);
}

void refineGroupEyes(
    Photo &photo, const QString &originalPath, const Decoder &decode, const FaceLandmarkDetector *detector)
{
    if (!needsGroupEyes(photo))
        return;
    // Taken after the cheap test, so photos that need no check do not wait for it, and held until
    // the function returns.
    const Permit permit;
    const int size = groupEyesDecodeSize(photo);
    const auto decoded = decode ? decode(originalPath, size) : Intake::thumbnail(originalPath, size);
    if (!decoded || decoded->isNull())
        return;
    const FaceLandmarkDetector &faceDetector = detector ? *detector : FaceLandmarks::standardDetector();
    // A copy taken before the loop changes any face: the membership test compares whole faces, and
    // this list must not shift while refinedEye is being set.
    const QList<Face> subjects = SceneSelection::subjects(photo);
    for (Face &face : photo.faces) {
        if (!subjects.contains(face))
            continue;
        // Faces with a known eye obstruction are passed over; a missing value counts as
        // unobstructed.
        if (eyeState(face, photo) != Face::EyeState::unclear || face.eyeObstruction.value_or(false))
            continue;
        // The actual decoded width counts, not the requested size: a face 0.03 wide in a
        // 3000-pixel-wide bitmap has 90 pixels and is skipped.
        if (face.w * decoded->width() < remeasuredFaceWidth)
            continue;
        const auto found = redetect(face, *decoded, faceDetector);
        if (!found)
            continue;
        // The new face is judged by itself, without the photo. A result that is still unclear
        // leaves refinedEye as it was.
        switch (eyeState(*found)) {
        case Face::EyeState::open:
        case Face::EyeState::closed:
            face.refinedEye = rawValue(eyeState(*found));
            break;
        case Face::EyeState::unclear:
            break;
        }
    }
    // Set even when no face gained a verdict, whereas a failed decode returns earlier and leaves
    // both flags alone.
    photo.groupEyesChecked = true;
    photo.useGroupEyes = true;
}

} // namespace Intake
