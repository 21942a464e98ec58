#pragma once

#include "selection/EngineState.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The one way every pass of the proposal engine spends the delivery budget: a candidate is refused for a
// fixed set of reasons or accepted into the shared choice state of the working state. Because every pass
// goes through it, each choice respects the burst-group limits, the same-angle and similar-frame
// exclusions and the frames already delivered.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// Whether the rules ask to fill a target or range with similar frames that nothing else wants.
bool fillsWithSimilar(const Rules &rules);

// Whether the decision on the id is keep (the photographer's or a routed one), whatever its photo.
bool keptByDecision(const EngineState &state, const QString &id);

// Whether the photo is readable and the decision on it is keep: it counts as delivered from the start.
bool readableManualKeep(const EngineState &state, const Photo &photo);

// The candidate pool, right after the ranking: the leads, the companions, then the alternates that are
// wanted or that the fill or a minimum above one could call on, each list in its order; with the wanted
// alternates and the pool by id. A photo id occurs at most once: the ranking makes one candidate per id.
void buildCandidatePool(EngineState &state);

// The choice counts before any pass chooses: the readable manual keeps in the keep count, per group, and
// (weddings) as delivered photos with their moments.
void startChoiceCounts(EngineState &state);

// Accepts the candidate when the manual keeps and the chosen photos leave room under `budget`, it is not
// chosen yet, no exclusion or earlier same-frame refusal holds it, and its group is under its limit; a
// wedding photo must also not repeat a frame already delivered (that refusal is recorded in
// `sameFrameOf`). Every other refusal changes nothing.
bool choose(EngineState &state, const QuotaCandidate &candidate, qsizetype budget);

// The most photos the engine may keep from group `group`: the burst limit (none when unset), and for a
// people group also its own override, else the formal-group limit, else 2.
qsizetype groupLimit(const EngineState &state, qsizetype group);

// The group-portrait limit of people group `group`: its own override, else the formal-group limit; none
// when neither is set. Each caller applies its own fallback.
std::optional<int> portraitLimit(const EngineState &state, qsizetype group);

// Whether the rules keep this kind of frame for its own sake: more still lifes, a subject asked for more,
// a preferred double exposure, high key, black and white or blur.
bool creativeKeep(const EngineState &state, const Photo &photo);

// Whether the photo's traits or the job's minimums ask for more than one frame of its scene: a people
// group allowed two or more, more still lifes, a subject asked for more, a preferred double exposure,
// high key, black and white or blur, or a topic, moment or section minimum above one.
bool requestsAdditionalFrames(const EngineState &state, const QString &id, qsizetype group);

} // namespace Selection
