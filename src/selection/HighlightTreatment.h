#pragma once

struct Photo;
struct Rules;

// How a photo's bright (or nearly black) areas are to be treated, read from its 8 x 8 colour blocks,
// its clipped share, its sharpness and the detail of its subject faces. Not stored: the engine keeps one
// per photo for one run and compares them by equality.
//
// Thread contract: pure functions over values, safe on any thread at the same time.
namespace HighlightTreatment {

enum class Kind {
    ordinary, // not a bright frame, or no full colour signature
    highKey, // a bright frame accepted as a high-key picture
    possibleHighlightLoss, // a bright frame whose centre is near white too
    possibleShadowLoss, // nearly black everywhere, no sharp subject face
    clippedSubject, // the centre blown out and no subject face sharp
};

// The photo's treatment under the rules: a high-key preference (with automatic or no exposure rules)
// spares a frame the highlight-loss classes, never the blown centre or the shadow class; an `ignore`
// exposure rule spares it the strong highlight-loss test. A signature of other than 192 values is
// `ordinary`.
Kind classify(const Photo &photo, const Rules &rules);

} // namespace HighlightTreatment
