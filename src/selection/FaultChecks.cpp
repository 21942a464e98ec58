/*
 * Answers yes-or-no questions about one photo or a pair from measurements stored earlier: face
 * boxes, sharpness, the exposure band, colour blocks and capture times. Each function is a chain
 * of early returns, so the first test that settles the matter decides, and later lines rely on
 * what earlier ones ruled out, such as a missing optional or a block list of the wrong length. The
 * pair check for flash frames combines the band, the time check and a block-by-block comparison.
 * Nothing is kept between calls except the constant cue list.
 */
#include "selection/FaultChecks.h"

#include "analysis/FrameEvidence.h"
#include "model/EyeState.h"
#include "model/Photo.h"
#include "model/PhotoTraits.h"
#include "model/SceneSelection.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Misfires
const QStringList &misfireNameCues()
{
    // Built on the first call and shared afterwards; initialising a function-local static is
    // thread-safe, which the header's thread contract needs.
    static const QStringList cues { QStringLiteral("误拍"), QStringLiteral("误触"), QStringLiteral("废片"),
        QStringLiteral("试闪"), QStringLiteral("测试曝光"), QStringLiteral("test-shot"),
        QStringLiteral("flash-test") };
    return cues;
}

// A surface frame is no misfire when its tags name something worth a picture of a surface.
constexpr Topic deliberateSurfaceTopics[] = { Topic::details, Topic::still, Topic::decorPeople,
    Topic::decorEmpty, Topic::venue, Topic::weddingDetails, Topic::doubleExposure };

// Closed eyes
constexpr double leastClosedFaceWidth = 0.032;
constexpr double closedShareOfWidest = 0.45;

// Soft main face
constexpr double leastJudgedSharpness = 2.0;
constexpr double greatestSoftDetail = 21;
constexpr double sharpFrame = 8;
constexpr double verySoftDetail = 8;
constexpr double leastVerySoftWidth = 80; // preview pixels
constexpr double leastFaceW = 0.076;
constexpr double leastFaceH = 0.12;
constexpr double leastDarkFaceWidth = 112; // preview pixels
constexpr double leastDarkFaceDetail = 10;
constexpr double darkFaceLuma = 116;
constexpr double darkFaceReference = 128;
constexpr double darkFaceFactorCap = 1.8;
constexpr double darkFaceShareOfSharpness = 1.12;
constexpr double darkFaceLeastLiftedDetail = 18;
constexpr double turnedYaw = 0.57;
constexpr double turnedFaceDetail = 16;
constexpr double secondFaceHeightShare = 0.75;
constexpr double secondFaceDetail = 12;
constexpr double secondFaceFactor = 2.2;

// Exposure bands
constexpr double unflashedBandDark = 14;
constexpr double naturalLightMargin = 0.03;
constexpr int bandSteps = 128;

// Flash replacement
constexpr double flashBandDark = 18;
constexpr double flashBandCoverage = 0.9;
constexpr double flashBandContrast = 50;
constexpr double aspectDifference = 0.035;
// Keeps blocks that touch the band's soft edge out of the comparison.
constexpr int blockMargin = 4; // band steps
// 128 band steps over 8 blocks make 16 steps per block, so this must change together with the band
// steps or the grid.
constexpr int stepsPerBlock = 16;
constexpr qint64 greatestBlockDifference = 51;
constexpr double meanDifferenceBelow = 6.0;
// 24 blocks of 3 channels, which is three full rows or columns of the grid.
constexpr qint64 leastComparedValues = 72;
// 8 x 8 blocks of 3 channels; code that indexes blocks relies on this length having been checked
// first.
constexpr int signatureValues = 192;

// Close in time
constexpr double closeSeconds = 2.0;

// Matching face boxes
constexpr double boxShiftBelow = 0.055;
constexpr double boxSizeChangeBelow = 0.06;

// The 8 x 8 cell (0 to 7) a position 0 to 1 across the frame falls in.
int cellOf(double position)
{
    // The clamp keeps the far edge inside the grid: position 0.3 gives 2.4 and cell 2, while
    // position 1.0 gives 8 and is pulled back to 7.
    return int(std::clamp(std::trunc(position * 8), 0.0, 7.0));
}

// The luma of the colour block under the face's centre, row 0 at the top, as a real number.
double lumaUnder(const Face &face, const QList<int> &blocks)
{
    const int column = cellOf(centreX(face));
    // Face boxes count up from the bottom but rows count down from the top, hence the flip: y 0.6
    // and h 0.2 put the centre 0.3 below the top, which is row 2.
    const int row = cellOf(1 - face.y - 0.5 * face.h); // evaluated left to right, as the row is defined
    const qsizetype i = qsizetype(row * 8 + column) * 3;
    // The weights add up to 100, so dividing by 100 returns the luma to the scale of the blocks;
    // the sum itself stays in exact integers.
    const qint64 weighted = 21 * qint64(blocks[i]) + 72 * qint64(blocks[i + 1]) + 7 * qint64(blocks[i + 2]);
    return double(weighted) / 100;
}

// Whether a face this dark explains its low detail: its light lifts the detail to a fair level.
bool darknessExplainsSoftness(const Face &face, double detail, const Photo &photo)
{
    const double luma = lumaUnder(face, photo.blocks);
    if (luma >= darkFaceLuma)
        return false;
    // Luma 100 gives a factor of 1.28, while luma 64 would give 2.0 and is capped at 1.8. Below 1
    // the cap is used directly, which also avoids dividing by zero.
    const double factor
        = luma >= 1 ? std::min(darkFaceFactorCap, darkFaceReference / luma) : darkFaceFactorCap;
    // Both conditions must hold. With luma 80 the factor is 1.6, so detail 15 lifts to 24 and
    // passes 18; at sharpness 13 it also passes 14.56, but at sharpness 14 it misses 15.68 and
    // darkness is no excuse.
    return detail >= darkFaceShareOfSharpness * photo.sharpness
        && factor * detail >= darkFaceLeastLiftedDetail;
}

// Must be true before the band is dereferenced, since either the technical record or its band may
// be absent.
bool hasBand(const Photo &photo)
{
    return photo.technical && photo.technical->band;
}

// The blocks of the two frames compared clear of the band: alike in each block and on average.
bool alikeBesideBand(const ExposureBand &band, const QList<int> &banded, const QList<int> &other)
{
    qint64 total = 0;
    qint64 count = 0;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int position = band.axis == ExposureBand::Axis::rows ? row : column;
            // A block counts only when it lies wholly beyond the cut plus the margin. With the
            // band near the start and a cut of 40, position 3 begins at 48, past 44, so positions
            // 3 to 7 count; with the band at the far end and a cut of 88, position 4 ends at 80,
            // before 84, so 0 to 4 count.
            const bool clear = band.nearStart
                ? stepsPerBlock * position > band.cut + blockMargin
                : stepsPerBlock * position + stepsPerBlock < band.cut - blockMargin;
            if (!clear)
                continue;
            const qsizetype i = qsizetype(row * 8 + column) * 3;
            const qint64 d = std::abs(qint64(banded[i]) - other[i])
                + std::abs(qint64(banded[i + 1]) - other[i + 1])
                + std::abs(qint64(banded[i + 2]) - other[i + 2]);
            // The limit is on the sum of three channels, about 17 each; one block above it rejects
            // the pair however well the others agree.
            if (d > greatestBlockDifference)
                return false;
            total += d;
            count += 3;
        }
    }
    // The count is tested first, so a band that leaves no clear block gives false instead of a
    // division by zero.
    return count >= leastComparedValues && double(total) / double(count) < meanDifferenceBelow;
}

} // namespace

std::optional<QString> Selection::misfireReason(
    const Photo &photo, ShootingType type, const QList<Topic> &tags, const Rules &rules)
{
    if (nearlyBlank(photo))
        return QStringLiteral("画面几乎全黑或全白，缺少可交付细节，疑似误触或测试帧");
    if (FrameEvidence::hasCue(FrameEvidence::fileStem(photo.path), misfireNameCues()))
        return QStringLiteral("文件名标注为误拍或试拍，默认排除");
    const bool deliberate = std::any_of(std::begin(deliberateSurfaceTopics),
        std::end(deliberateSurfaceTopics), [&](Topic topic) { return tags.contains(topic); });
    // An unset surface flag reads as no, so a photo that was never judged for it is not called a
    // misfire here.
    if (type == ShootingType::wedding && photo.likelyUnintendedSurface.value_or(false)
        && rules.details != DetailMode::more && !deliberate)
        return QStringLiteral("疑似地面误拍 · 未检测到人物、婚礼布置或可交付细节");
    return std::nullopt;
}

QList<Face> Selection::closedSubjectEyes(const Photo &photo)
{
    if (photo.faces.isEmpty())
        return {};
    double widest = photo.faces.front().w;
    for (const Face &face : photo.faces)
        widest = std::max(widest, face.w);
    // The threshold follows the widest face but never drops below the fixed floor: a widest face
    // of 0.2 asks for 0.09, while one of 0.05 would ask for 0.0225 and gets 0.032.
    const double least = std::max(leastClosedFaceWidth, closedShareOfWidest * widest);
    QList<Face> closed;
    for (const Face &face : photo.faces) {
        if (face.w >= least && eyeState(face, photo) == Face::EyeState::closed)
            closed.append(face);
    }
    return closed;
}

bool Selection::softMainFace(const Photo &photo)
{
    // Below this the whole frame is soft, so the softness can't be pinned on the face.
    if (photo.sharpness < leastJudgedSharpness)
        return false;
    QList<Face> people = SceneSelection::subjects(photo);
    if (people.isEmpty())
        return false;
    // The tallest subject counts as the main face, and equal heights keep the order in which the
    // subjects came. The list is a local copy, and the references taken from it below need it to
    // stay unchanged.
    std::stable_sort(people.begin(), people.end(), [](const Face &a, const Face &b) { return a.h > b.h; });
    const Face &main = people.front();
    if (!main.detail || *main.detail > greatestSoftDetail)
        return false;
    const double detail = *main.detail;
    const double width = previewFaceWidth(main, photo);
    // Stands before the share-of-frame test so that a narrower face can still count: 80 of 1280
    // pixels is only 0.0625 of the width, under the 0.076 asked below.
    if (photo.sharpness >= sharpFrame && detail <= verySoftDetail && width >= leastVerySoftWidth)
        return true;
    if (main.w < leastFaceW || main.h < leastFaceH)
        return false;
    // The block count is checked before the darkness test because that test indexes the blocks
    // unchecked.
    if (people.size() == 1 && width >= leastDarkFaceWidth && detail >= leastDarkFaceDetail
        && eyeState(main, photo) == Face::EyeState::open && photo.blocks.size() == signatureValues
        && darknessExplainsSoftness(main, detail, photo))
        return false;
    // A turned head excuses the softness on a frame below sharpness 8, or when detail exceeds 16.
    // On a sharper frame, detail 14 is still judged.
    if (main.yaw && std::abs(*main.yaw) > turnedYaw
        && (photo.sharpness < sharpFrame || detail > turnedFaceDetail))
        return false;
    if (people.size() == 1)
        return true;
    const Face &second = people[1];
    // A second face excuses the main one only if it is over 0.75 of its height and the main detail
    // is above 12. Then detail 15 is still soft beside a second face of 33 or more; a second face
    // without detail reads as 0 and gives false.
    if (second.h <= secondFaceHeightShare * main.h || detail <= secondFaceDetail)
        return true;
    // A similar-sized second face that is much sharper: the main one missed focus.
    return second.detail.value_or(0) >= secondFaceFactor * detail;
}

std::optional<ExposureBand> Selection::meaningfulBand(const Photo &photo)
{
    if (!hasBand(photo))
        return std::nullopt;
    const ExposureBand &band = *photo.technical->band;
    // Comes before the darkness and natural-light tests, so neither can dismiss a band on a flash
    // frame; an unknown flash state is treated as not fired.
    if (photo.technical->flashFired.value_or(false))
        return band;
    if (band.dark >= unflashedBandDark)
        return std::nullopt;
    if (band.axis == ExposureBand::Axis::columns && photo.naturalLightBoundary.value_or(false)) {
        const QList<Face> people = SceneSelection::subjects(photo);
        if (people.size() == 1) {
            const Face &face = people.front();
            // Turns band steps into the 0 to 1 scale of face boxes. A cut of 64 is 0.5: a face
            // starting at 0.6 allows from 0.57, so the edge is scenery, while one starting at 0.52
            // allows from 0.49 and the band stays a fault.
            const double c = double(band.cut) / bandSteps;
            // A natural light edge beside the only subject is part of the scenery.
            if (c < face.x - naturalLightMargin || c > face.x + face.w + naturalLightMargin)
                return std::nullopt;
        }
    }
    return band;
}

// The roles are not interchangeable: only the first photo must carry the band, and only the second
// is held to the clean-frame tests.
bool Selection::flashReplacement(const Photo &banded, const Photo &other)
{
    if (!hasBand(banded) || !banded.technical->flashFired.value_or(false))
        return false;
    const ExposureBand &band = *banded.technical->band;
    if (!(band.dark < flashBandDark && band.coverage >= flashBandCoverage
            && band.contrast >= flashBandContrast))
        return false;
    if (hasBand(other) || blurred(other) || other.visionFailed)
        return false;
    if (std::any_of(other.faces.cbegin(), other.faces.cend(), [](const Face &face) { return face.eyeHint; }))
        return false;
    if (banded.monochrome != other.monochrome)
        return false;
    if (std::abs(aspect(banded) - aspect(other)) >= aspectDifference)
        return false;
    if (!closeInTime(banded, other))
        return false;
    // The comparison reads all 192 values of both lists without checking, so a missing or short
    // signature has to end here.
    if (banded.blocks.size() != signatureValues || other.blocks.size() != signatureValues)
        return false;
    return alikeBesideBand(band, banded.blocks, other.blocks);
}

bool Selection::closeInTime(const Photo &a, const Photo &b)
{
    if (!a.captured || !b.captured)
        return false;
    if (std::abs(*a.captured - *b.captured) > closeSeconds)
        return false;
    return a.camera == b.camera || a.camera.isEmpty() || b.camera.isEmpty();
}

bool Selection::matchingFaceBoxes(const Face &a, const Face &b)
{
    // Each limit applies to a sum, so shifts of 0.03 both across and up make 0.06 and fail, though
    // either alone would pass.
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) < boxShiftBelow
        && std::abs(a.w - b.w) + std::abs(a.h - b.h) < boxSizeChangeBelow;
}
