/*
 * Scores one photo as a sum of fixed bonuses and penalties on top of its sharpness. `localScore`
 * starts from `score` and refines it by the photo's place in its group, while `globalAdjustment`
 * stands apart and is included in neither. The state is only read, so its maps must be filled
 * beforehand; a photo absent from them counts as untagged, with ordinary highlights and a scene
 * adjustment of 0.
 */
#include "selection/PhotoScore.h"

#include "analysis/FrameEvidence.h"
#include "model/PhotoTraits.h"
#include "model/ShootingTypeCapabilities.h"
#include "selection/FaultChecks.h"
#include "selection/PreferenceWeights.h"
#include "selection/SceneSelectionChecks.h"
#include "selection/SubjectPreference.h"

#include <algorithm>

namespace Selection {

namespace {

constexpr double sharpnessCap = 12;

// The main animal's detail (at most 6) and whether its box stays clear of the frame edge.
double animalTerm(const Photo &photo)
{
    const QList<AnimalSubject> animals = SceneSelection::primaryAnimals(photo);
    if (animals.isEmpty())
        return 0;
    const AnimalSubject &main = animals.first();
    const double detail = main.detail ? std::min(*main.detail / 12, 6.0) : 0;
    // A detail of 48 gives 4, so the term is 5.5 with a clear edge and 2.2 with a clipped one;
    // from 72 up the detail part stays at 6.
    return detail + (main.clippedEdge == true ? -1.8 : 1.5);
}

} // namespace

double score(const EngineState &state, const Photo &photo)
{
    const Rules &rules = state.rules;
    const QualityRules quality = rules.quality();
    const QList<Topic> tags = state.tagsByID.value(photo.path);
    const bool effect = tags.contains(Topic::doubleExposure);
    const bool highKey = state.highlightByID.value(photo.path, HighlightTreatment::Kind::ordinary)
        == HighlightTreatment::Kind::highKey;
    const bool preferBlur = rules.blur == CreativeMode::prefer;
    const bool judgeFocus = quality.focus != QualityMode::ignore;
    const bool judgeExposure = quality.exposure != QualityMode::ignore;
    const bool soft = blurred(photo);

    // The cap keeps extreme sharpness from drowning the terms below: a photo of sharpness 40
    // starts at 12 like one of 12.
    double total = std::min(photo.sharpness, sharpnessCap);
    if (soft && !preferBlur && !effect && judgeFocus)
        total -= 6;
    if (supportsPeopleEyes(state.type) && quality.eyes != QualityMode::ignore
        && !state.candidEyeIDs.contains(photo.path) && !closedSubjectEyes(photo).isEmpty())
        total -= 2;
    switch (subjectPreference(tags, rules)) {
    case DetailMode::more:
        total += 9;
        break;
    case DetailMode::fewer:
        total -= 10;
        break;
    case DetailMode::normal:
        break;
    }
    if (effect && rules.doubleExposure == CreativeMode::prefer)
        total += 9;
    if (highKey && rules.highKey == CreativeMode::prefer)
        total += 9;
    if (state.type == ShootingType::animal)
        total += animalTerm(photo);
    if (photo.clipped > 0.92 && !highKey && judgeExposure)
        total -= 10;
    if (photo.monochrome && rules.bw == CreativeMode::prefer)
        total += 9;
    // Under this preference a soft photo gains 11 and also escapes the blur penalty of 6 above.
    if (soft && preferBlur)
        total += 11;
    // The heaviest penalty: 26 outweighs full sharpness and one bonus of 9 together.
    if (judgeExposure && meaningfulBand(photo))
        total -= 26;
    if (photo.technical && photo.technical->smear && !preferBlur && judgeFocus
        && !FrameEvidence::suggestsIntentionalMotion(photo, tags))
        total -= 15;
    return total;
}

double localScore(const EngineState &state, const Photo &photo, const DetailRange &range)
{
    const double base = score(state, photo);
    const double spread = range.high - range.low;
    // With a low of 20 the spread must exceed 3, with a low of 5 it must exceed 1. This also keeps
    // the division below away from zero, and the negated form sends a NaN spread to the plain
    // score.
    if (!(spread > std::max(1.0, 0.15 * range.low)) || state.rules.blur == CreativeMode::prefer
        || state.rules.quality().focus == QualityMode::ignore)
        return base;
    // A photo without subject detail is placed at the low end and so gets no bonus.
    const double value
        = range.subjectDetail ? SceneSelection::subjectDetail(photo).value_or(range.low) : photo.sharpness;
    const double scale = range.subjectDetail ? 12 : 4;
    // For sharpness from 10 to 20, a photo at 15 gains 5 * 4 / 10 = 2. The value isn't clamped, so
    // the range must include this photo for the bonus to stay between 0 and `scale`.
    return base + (value - range.low) * scale / spread;
}

double globalAdjustment(const EngineState &state, const Photo &photo)
{
    double preference = 0;
    if (state.preferenceWeights) {
        const std::array<double, 3> features = preferenceFeatures(photo);
        // Weights and features are matched by position, so both must keep the same order.
        for (std::size_t i = 0; i < features.size(); ++i)
            preference += (*state.preferenceWeights)[i] * features[i];
    }
    return preference + state.sceneAdjustments.value(photo.path, 0);
}

} // namespace Selection
