/*
 * Gathers the technical doubts about a burst group's photos and the notes a photographer reads
 * about them. triageGroup first derives a softness threshold from the whole group, then runs the
 * single-photo triage and adds the group check and the creative review rules to that verdict. The
 * finished verdict and its notes are returned by photo id, while the issue list is written to the
 * shared state. The ranking code relies on both: a photo with an empty note list counts as quiet
 * and is preferred as lead.
 */
#include "selection/GroupTriage.h"

#include "analysis/FrameEvidence.h"
#include "model/PhotoTraits.h"
#include "selection/SceneSelectionChecks.h"

#include <algorithm>

namespace Selection {

namespace {

// The least detail of a burst's sharpest animal for the others to be compared with it, and the share
// of it below which a frame reads as missed focus.
constexpr double leastPeak = 14;
constexpr double peakShare = 0.68;
constexpr double heavyClipping = 0.92;

// Takes the first of the primary animals. The result is empty both when there is no animal and
// when that animal has no measured detail.
std::optional<double> mainAnimalDetail(const Photo &photo)
{
    const QList<AnimalSubject> animals = SceneSelection::primaryAnimals(photo);
    return animals.isEmpty() ? std::nullopt : animals.first().detail;
}

// Below this the main animal of a frame is clearly softer than the burst's peak; none when the
// check does not apply.
std::optional<double> peakThreshold(const EngineState &state, const QList<Photo> &usable)
{
    // A single photo has no neighbours to fall behind.
    if (state.type != ShootingType::animal || usable.size() < 2)
        return std::nullopt;
    double peak = 0;
    // A photo without a measured animal counts as 0 and so cannot raise the peak.
    for (const Photo &photo : usable)
        peak = std::max(peak, mainAnimalDetail(photo).value_or(0));
    // A peak of 20 gives a threshold of 13.6. A peak of 13.9 gives none, because a burst that is
    // soft throughout offers no sharp frame to compare with.
    return peak >= leastPeak ? std::optional(peakShare * peak) : std::nullopt;
}

QString softNote(ShootingType type)
{
    switch (type) {
    case ShootingType::commerce:
        return QStringLiteral("预览细节偏软，请放大检查商品边缘、商标或包装文字");
    case ShootingType::animal:
        return QStringLiteral("预览细节偏软，请检查动物头部及可见眼部，区分运动拖影和失焦");
    case ShootingType::plant:
        return QStringLiteral("预览细节偏软，请检查花蕊、叶脉或预期对焦面，浅景深可另行确认");
    case ShootingType::landscape:
        return QStringLiteral("预览细节偏软，请区分有意慢门/长曝光与手持轻微抖动");
    default:
        return QStringLiteral("预览细节偏软，请区分有意拖影、柔焦和失焦");
    }
}

// A backstage frame is asked about unless the rules want backstage frames anyway.
bool backstageWanted(const Rules &rules)
{
    // Either wish is enough: a preference for more backstage frames or a topic minimum other than
    // 0.
    const bool more = rules.subjectPreferences && rules.subjectPreferences->contains(Topic::backstage)
        && rules.subjectPreferences->at(Topic::backstage) == DetailMode::more;
    const bool minimum = rules.topicMinimums && rules.topicMinimums->contains(Topic::backstage)
        && rules.topicMinimums->at(Topic::backstage) != 0;
    return more || minimum;
}

QList<QString> reviewNotes(
    const EngineState &state, const Photo &photo, HighlightTreatment::Kind highlight, bool effect)
{
    const Rules &rules = state.rules;
    const QualityRules quality = rules.quality();
    QList<QString> notes;
    // The two exposure notes exclude each other, the blown subject being the more specific. A
    // high-key frame gets neither, however much of it is clipped.
    if (quality.exposure != QualityMode::ignore) {
        if (highlight == HighlightTreatment::Kind::clippedSubject)
            notes.append(QStringLiteral("主体区域大面积接近纯白，请检查高光细节"));
        else if (highlight != HighlightTreatment::Kind::highKey && photo.clipped > heavyClipping)
            notes.append(state.type == ShootingType::commerce
                    ? QStringLiteral("大面积接近纯白或纯黑，请区分背景与商品高光、边缘溢出")
                    : QStringLiteral("大面积极暗或极亮，请检查主体细节"));
    }
    // Softness is noted only when nothing explains or permits it: a motion treatment, a double
    // exposure, a nearly blank frame, a preference for blur or an ignored focus rule each silence
    // the note.
    if (blurred(photo) && !effect && !nearlyBlank(photo) && rules.blur != CreativeMode::prefer
        && quality.focus != QualityMode::ignore)
        notes.append(softNote(state.type));
    if (photo.monochrome && rules.bw == CreativeMode::review)
        notes.append(QStringLiteral("本单要求复核黑白片"));
    return notes;
}

} // namespace

// Missing findings become neutral inputs: an ordinary highlight class, no sharper neighbour and
// empty tag and face lists.
TechnicalTriage triageInRun(const EngineState &state, const Photo &photo, const QList<Photo> &candidates)
{
    const auto neighbor = state.sharperNeighborByID.constFind(photo.path);
    return triage(photo, candidates, state.workingJob, state.rules, state.tagsByID.value(photo.path),
        state.highlightByID.value(photo.path, HighlightTreatment::Kind::ordinary),
        neighbor == state.sharperNeighborByID.cend() ? std::nullopt : std::optional(*neighbor),
        state.priorityFacesByID.value(photo.path), state.candidEyeIDs.contains(photo.path));
}

GroupTriage triageGroup(EngineState &state, const QList<Photo> &ranked, const QList<Photo> &usable)
{
    const Rules &rules = state.rules;
    const QualityRules quality = rules.quality();
    const std::optional<double> threshold = peakThreshold(state, usable);
    GroupTriage result;
    for (const Photo &photo : ranked) {
        const QList<Topic> tags = state.tagsByID.value(photo.path);
        // Marks frames whose softness may come from the technique. It switches off both the peak
        // comparison below and the soft note.
        const bool effect
            = FrameEvidence::hasNamedMotionTreatment(photo) || tags.contains(Topic::doubleExposure);
        const HighlightTreatment::Kind highlight
            = state.highlightByID.value(photo.path, HighlightTreatment::Kind::ordinary);
        // A working copy that the checks below extend. It must be complete before it is stored at
        // the end of the loop.
        TechnicalTriage verdict = triageInRun(state, photo, ranked);

        if (threshold && rules.blur != CreativeMode::prefer && quality.focus != QualityMode::ignore
            && !effect) {
            const std::optional<double> detail = mainAnimalDetail(photo);
            // Strict comparison, and a frame without a measured animal is passed over. With the
            // threshold 13.6, a detail of 12 is flagged and 13.6 is not.
            if (detail && *threshold > *detail) {
                // The photo's own triage may have raised the focus issue already, so it is listed
                // once, while the reason is added either way.
                if (!verdict.issues.contains(TechnicalIssue::focus))
                    verdict.issues.append(TechnicalIssue::focus);
                verdict.reasons.append(
                    QStringLiteral("同连拍组主体清晰度明显落后峰值帧（疑似跑焦或羽翼微糊）"));
                // The caller tests exclusion before review, so this choice decides whether the
                // frame is set aside or shown for checking.
                if (quality.focus == QualityMode::exclude)
                    verdict.requestedExclusion = true;
                else
                    verdict.requestedReview = true;
            }
        }
        // This and the next two checks ask for a review through a reason and a flag. They add no
        // technical issue, since the picture may be exactly as intended.
        if (tags.contains(Topic::doubleExposure) && rules.doubleExposure == CreativeMode::review) {
            verdict.reasons.append(QStringLiteral("本单要求复核二次曝光"));
            verdict.requestedReview = true;
        }
        if (highlight == HighlightTreatment::Kind::highKey && rules.highKey == CreativeMode::review) {
            verdict.reasons.append(QStringLiteral("本单要求复核高调或有意过曝候选"));
            verdict.requestedReview = true;
        }
        if (state.type == ShootingType::wedding && tags.contains(Topic::backstage)
            && !backstageWanted(rules)) {
            verdict.reasons.append(QStringLiteral("已标注为幕后花絮，请确认是否交付"));
            verdict.requestedReview = true;
        }

        state.issuesByID.insert(photo.path, verdict.issues);
        // Appending the reasons means that any reason, even without a note, keeps the photo from
        // counting as quiet when the lead is picked.
        result.reviewNotes.insert(photo.path, reviewNotes(state, photo, highlight, effect) + verdict.reasons);
        result.verdicts.insert(photo.path, verdict);
    }
    return result;
}

} // namespace Selection
