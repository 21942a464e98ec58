#pragma once

#include "selection/EngineState.h"

struct Photo;

// What one photo is worth to a proposal run, read from the values the run fixed before scoring (rules,
// type, tags, highlight classes, candid eyes, preference weights, scene adjustments). Pure over the state.
namespace Selection {

// The detail spread of one group's usable photos: its highest and lowest value, and whether the values
// are subject detail or plain frame sharpness.
struct DetailRange {
    double high = 0;
    double low = 0;
    bool subjectDetail = false;
};

// Sharpness up to 12, plus what the creative rules prefer (a subject preference, double exposure, high
// key, black and white, blur), less the faults the rules don't waive: blur, closed subject eyes, a
// subject preference for fewer, heavy clipping, a meaningful exposure band, camera shake. On animal jobs
// the main animal's detail and edge count too.
double score(const EngineState &state, const Photo &photo);

// The score plus up to 12 (subject detail) or 4 (sharpness) for where the photo stands within its group's
// spread of detail; no bonus when the spread is narrow, blur is preferred or focus faults are ignored.
double localScore(const EngineState &state, const Photo &photo, const DetailRange &range);

// What the job as a whole adds: the preference weights applied to the photo's features, plus its scene
// adjustment.
double globalAdjustment(const EngineState &state, const Photo &photo);

} // namespace Selection
