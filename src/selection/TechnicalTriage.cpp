/*
 * Judges one photo for eye, focus and exposure faults and looks for frames that could stand in for
 * it. Measurements are first gathered as findings, then combined into faults, which are weighed
 * against the quality modes to give issues, requests and reason texts. Only a photo with reasons
 * and no pending review or exclusion goes on to the search for replacements. That search uses the
 * same findings, so a replacement is tested against the faults this photo actually has.
 */
#include "selection/TechnicalTriage.h"

#include "analysis/FrameEvidence.h"
#include "model/EffectiveRules.h"
#include "model/EyeState.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "model/Rules.h"
#include "model/SceneSelection.h"
#include "model/SceneSelectionEyes.h"
#include "model/WeddingJob.h"
#include "selection/FaultChecks.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using Kind = HighlightTreatment::Kind;

constexpr double blackBandLeastClipped = 0.35;
constexpr double blackBandSharpnessBelow = 4.0;
constexpr int blackBlockBelow = 8;
constexpr int litBlockFrom = 56;
constexpr int litBlocksInRow = 6;
constexpr double exposureFaultClipped = 0.92;
constexpr double replacementClippedBelow = 0.92;
constexpr double aspectDifferenceBelow = 0.035;
constexpr int replacementFingerprintBits = 5;
constexpr double replacementResemblanceBelow = 8.0;
constexpr double openCounterpartOpenness = 0.19;
constexpr double shakeFactor = 2.15;
constexpr double shakeFloor = 2.1;
constexpr qsizetype blockValues = 192;

const QString separator = QStringLiteral(" · ");

// A block's brightness: its brightest channel.
int brightness(const QList<int> &blocks, int row, int column)
{
    // Assumes the full 8 by 8 grid of three channels; callers must check the list's size first.
    const qsizetype at = qsizetype(row * 8 + column) * 3;
    return std::max({ blocks[at], blocks[at + 1], blocks[at + 2] });
}

int countInRow(const QList<int> &blocks, int row, bool lit)
{
    int count = 0;
    for (int column = 0; column < 8; ++column) {
        const int value = brightness(blocks, row, column);
        // Values from 8 to 55 count as neither black nor lit, so a merely dim row satisfies
        // neither test.
        count += lit ? value >= litBlockFrom : value < blackBlockBelow;
    }
    return count;
}

// A lens cap, a door or a misfired flash leaving the top or bottom of the frame pure black.
bool blackSide(const QList<int> &blocks, int outer, int step)
{
    // From the top (outer 0, step 1), rows 0 and 1 must be wholly black and rows 3 and 7 mostly
    // lit; from the bottom, rows 7 and 6 black and rows 4 and 0 lit. The third row in is not
    // tested, so the dark area may end anywhere within it.
    return countInRow(blocks, outer, false) == 8 && countInRow(blocks, outer + step, false) == 8
        && countInRow(blocks, outer + 3 * step, true) >= litBlocksInRow
        && countInRow(blocks, 7 - outer, true) >= litBlocksInRow;
}

bool blackBand(const Photo &photo)
{
    const bool flashFired = photo.technical && photo.technical->flashFired.value_or(false);
    // Any face rules the band out. Darkness alone isn't enough either: the flash must have fired
    // or the frame must be very unsharp. The size check has to precede the block reads below.
    if (!photo.faces.isEmpty() || photo.clipped < blackBandLeastClipped
        || !(flashFired || photo.sharpness < blackBandSharpnessBelow) || photo.blocks.size() != blockValues)
        return false;
    return blackSide(photo.blocks, 0, 1) || blackSide(photo.blocks, 7, -1);
}

bool glare(const Photo &photo)
{
    const QList<Face> subjects = SceneSelection::subjects(photo);
    // A face whose obstruction was not measured counts as unobstructed.
    return std::any_of(subjects.begin(), subjects.end(),
        [](const Face &face) { return face.eyeObstruction.value_or(false); });
}

// The closed faces' places counted from the left over all of the photo's faces, e.g. "1、3".
QString positionsFromLeft(const Photo &photo, const QList<Face> &closed)
{
    // All faces are numbered, not just the subjects, so the number matches what the photographer
    // counts in the picture. With centres at 0.2, 0.5 and 0.8 and the outer two closed, the result
    // names 1 and 3.
    QList<Face> fromLeft = photo.faces;
    std::stable_sort(fromLeft.begin(), fromLeft.end(),
        [](const Face &a, const Face &b) { return centreX(a) < centreX(b); });
    QStringList positions;
    for (qsizetype i = 0; i < fromLeft.size(); ++i)
        if (closed.contains(fromLeft[i]))
            positions.append(QString::number(i + 1));
    return positions.join(QStringLiteral("、"));
}

// The faults measured on the photo, kept apart from the rule modes so that each can set its own
// demand on a replacement.
struct Findings {
    QList<Face> closed;
    bool glare = false;
    bool shake = false;
    bool soft = false;
    std::optional<ExposureBand> band;
    bool blackBand = false;
};

bool sameMoment(const Photo &photo, const Photo &candidate)
{
    return Selection::closeInTime(photo, candidate)
        && std::abs(aspect(photo) - aspect(candidate)) < aspectDifferenceBelow
        && photo.faces.size() == candidate.faces.size() && Selection::everyFaceMatched(photo, candidate)
        && std::popcount(photo.fingerprint ^ candidate.fingerprint) <= replacementFingerprintBits
        && Selection::resemblance(photo, candidate, true) < replacementResemblanceBelow;
}

// Each closed face needs a matching face that is both judged open and has a measured openness of
// at least 0.19; an unmeasured one is not accepted as proof.
bool opensClosedEyes(const Photo &candidate, const QList<Face> &closed)
{
    return std::all_of(closed.begin(), closed.end(), [&](const Face &face) {
        return std::any_of(candidate.faces.begin(), candidate.faces.end(), [&](const Face &other) {
            return Selection::matchingFaceBoxes(face, other)
                && eyeState(other, candidate) == Face::EyeState::open && other.eyeOpenness
                && *other.eyeOpenness >= openCounterpartOpenness;
        });
    });
}

bool replaces(const Photo &photo, const Photo &candidate, const WeddingJob &job, const Findings &found)
{
    if (candidate.path == photo.path)
        return false;
    if (setAsideByPhotographer(job, candidate.path))
        return false;
    // Written as a negated comparison so that a clipped value that is not a number is rejected
    // too.
    if (candidate.visionFailed || !(candidate.clipped < replacementClippedBelow))
        return false;
    if (Selection::meaningfulBand(candidate) || (candidate.technical && candidate.technical->smear)
        || !Selection::closedSubjectEyes(candidate).isEmpty())
        return false;
    if (candidate.monochrome != photo.monochrome)
        return false;
    if (job.shootingType == ShootingType::commerce && FrameEvidence::differsForCommerce(photo, candidate))
        return false;
    if (found.band && !Selection::flashReplacement(photo, candidate))
        return false;
    // Eye, focus, glare and shake faults need nearly the same picture. A photo whose only finding
    // is an exposure band is instead held to the flash replacement test.
    const bool needsSameMoment = !found.closed.isEmpty() || found.soft || found.glare || found.shake;
    if (needsSameMoment && !sameMoment(photo, candidate))
        return false;
    if (!found.closed.isEmpty() && !opensClosedEyes(candidate, found.closed))
        return false;
    if (found.soft && Selection::softMainFace(candidate))
        return false;
    if (found.glare && glare(candidate))
        return false;
    // The required sharpness scales with the photo's own but never drops below 2.1: a sharpness of
    // 2 demands 4.3, while 0.5 would give only 1.075 and so demands 2.1.
    return !found.shake || candidate.sharpness >= std::max(shakeFloor, shakeFactor * photo.sharpness);
}

} // namespace

// `tags` serves only to recognise intended motion, and `candidates` is read only at the end, so a
// photo that returns early has no replacements.
TechnicalTriage Selection::triage(const Photo &photo, const QList<Photo> &candidates, const WeddingJob &job,
    const Rules &policy, const QList<Topic> &tags, HighlightTreatment::Kind highlight,
    const std::optional<QString> &sharperNeighbor, const QList<Face> &priorityFaces, bool candidEyes)
{
    const QualityRules modes = policy.quality();
    const ShootingType shootingType = type(job);
    const bool blurPreferred = policy.blur == CreativeMode::prefer;
    const bool chosenMotion = FrameEvidence::suggestsIntentionalMotion(photo, tags);

    Findings found;
    const bool eyeChecks = modes.eyes != QualityMode::ignore && shootingType != ShootingType::animal
        && shootingType != ShootingType::plant;
    if (eyeChecks) {
        // Candid eyes skip the check of ordinary subjects only; closed eyes on a priority face are
        // still found below.
        if (!candidEyes)
            found.closed = closedSubjectEyes(photo);
        // The `contains` test keeps a priority face that is also a subject from being listed
        // twice.
        for (const Face &face : priorityFaces)
            if (eyeState(face, photo) == Face::EyeState::closed && !found.closed.contains(face))
                found.closed.append(face);
        found.glare = glare(photo);
    }
    // Smear is not a fault when the motion looks intended or the rules prefer blur.
    found.shake = photo.technical && photo.technical->smear && !chosenMotion && !blurPreferred
        && modes.focus != QualityMode::ignore;
    if (modes.exposure != QualityMode::ignore) {
        found.band = meaningfulBand(photo);
        // The black-side test runs only without a meaningful band, so one dark area isn't reported
        // under both headings.
        found.blackBand = !found.band && blackBand(photo);
    }
    found.soft = modes.focus != QualityMode::ignore && shootingType != ShootingType::commerce
        && shootingType != ShootingType::animal && shootingType != ShootingType::plant && !blurPreferred
        && !chosenMotion && softMainFace(photo);

    const bool eyeFault = !found.closed.isEmpty() || found.glare;
    // Blur counts here whatever the focus mode; the mode is applied where the issues and requests
    // are set.
    const bool focusFault
        = found.shake || found.soft || sharperNeighbor || (blurred(photo) && !blurPreferred);
    // Heavy clipping alone is a fault above 0.92 unless the picture is high-key: 0.95 is accepted
    // for a high-key frame and faulted otherwise.
    const bool exposureFault = found.band || found.blackBand || highlight == Kind::possibleHighlightLoss
        || highlight == Kind::possibleShadowLoss || highlight == Kind::clippedSubject
        || (photo.clipped > exposureFaultClipped && highlight != Kind::highKey);

    TechnicalTriage result;
    if (eyeFault)
        result.issues.append(TechnicalIssue::eyes);
    if (focusFault && modes.focus != QualityMode::ignore)
        result.issues.append(TechnicalIssue::focus);
    if (exposureFault && modes.exposure != QualityMode::ignore)
        result.issues.append(TechnicalIssue::exposure);
    // For eyes, only closed ones request exclusion; glare alone adds the issue and its reason but
    // doesn't ask for the photo to be excluded.
    result.requestedExclusion = (modes.eyes == QualityMode::exclude && !found.closed.isEmpty())
        || (modes.focus == QualityMode::exclude && focusFault)
        || (modes.exposure == QualityMode::exclude && exposureFault);
    result.requestedReview = (modes.eyes == QualityMode::review && eyeFault)
        || (modes.focus == QualityMode::review && focusFault)
        || (modes.exposure == QualityMode::review && exposureFault);
    // Under automatic modes these signs are treated as needing a human look, so they hold the
    // photo for review instead of letting a replacement settle it.
    result.evidenceNeedsReview = (sharperNeighbor && modes.focus == QualityMode::automatic)
        || ((found.blackBand || highlight == Kind::possibleHighlightLoss
                || highlight == Kind::possibleShadowLoss)
            && modes.exposure == QualityMode::automatic);

    QList<QString> &reasons = result.reasons;
    if (sharperNeighbor)
        reasons.append("同机位相邻帧 " + *sharperNeighbor + " 的细节明显更清晰，请放大检查对焦");
    if (modes.exposure != QualityMode::ignore && highlight == Kind::possibleHighlightLoss)
        reasons.append(QStringLiteral("预览大面积高光溢出，画面中心也接近白色，请核对主体细节和高调意图"));
    else if (modes.exposure != QualityMode::ignore && highlight == Kind::possibleShadowLoss)
        reasons.append(
            QStringLiteral("画面中心和四周均接近全黑，未测到清晰的主体细节，请核对欠曝或低调意图"));
    if (found.blackBand)
        reasons.append(QStringLiteral("画面单侧有横贯全幅的大块纯黑区域，请核对遮挡、闪光或取景"));
    if (!found.closed.isEmpty())
        reasons.append("疑似眨眼" + separator + "请核对画面从左数第" + positionsFromLeft(photo, found.closed)
            + "位的眼睛");
    const auto openMouth = [&](const Face &face) { return SceneSelection::closedWithOpenMouth(face, photo); };
    // The hint about an open mouth is given only in automatic mode, and one such face among the
    // closed ones is enough.
    if (modes.eyes == QualityMode::automatic
        && std::any_of(found.closed.begin(), found.closed.end(), openMouth))
        reasons.append(QStringLiteral("嘴部张开，请对照邻帧判断是眨眼还是笑眯眼"));
    if (found.glare)
        reasons.append(QStringLiteral("主要人物眼区有强反光，请放大检查眼睛"));
    if (found.soft)
        reasons.append(QStringLiteral("主体眼面细节偏软，背景较清晰，请核对对焦位置"));
    if (found.shake)
        reasons.append(QStringLiteral("画面多处边缘同向拖影，疑似相机抖动，请放大确认"));
    if (found.band) {
        // The flash record only changes the wording, naming a likely sync problem when it fired
        // and a neutral light band otherwise.
        const bool flashFired = photo.technical && photo.technical->flashFired.value_or(false);
        reasons.append(QStringLiteral("检测到贯穿画面的")
            + (found.band->axis == ExposureBand::Axis::rows ? QStringLiteral("横向") : QStringLiteral("纵向"))
            + (flashFired ? QStringLiteral("曝光带，疑似闪光同步异常")
                          : QStringLiteral("明暗带，请核对闪光同步、光线和取景")));
    }

    // An issue can exist without a reason text, as when heavy clipping is the only fault; such a
    // photo also returns here without replacements.
    if (reasons.isEmpty() || result.requestedReview || result.evidenceNeedsReview
        || result.requestedExclusion)
        return result;
    // Replacements keep the order of `candidates`, and none is ranked above another here.
    for (const Photo &candidate : candidates)
        if (replaces(photo, candidate, job, found))
            result.replacements.append(candidate.path);
    return result;
}
