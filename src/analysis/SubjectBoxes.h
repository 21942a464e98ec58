#pragma once

#include "platform/vision/VisionBox.h"

// Measures of a subject box, normalised 0..1 with the origin at the bottom left. Pure.
namespace SubjectBoxes {

// width × height, a negative width or height counting as 0.
double area(const VisionBox &box);
// The box's minimum x or y is below 0.012 or its maximum x or y above 0.988.
bool touchesEdge(const VisionBox &box);
// A small box (area below 0.55) that touches an edge: the subject is probably cut by the frame.
bool clippedEdge(const VisionBox &box);
// The two boxes share an area above 0.45 × the smaller of their areas.
bool overlap(const VisionBox &a, const VisionBox &b);

} // namespace SubjectBoxes
