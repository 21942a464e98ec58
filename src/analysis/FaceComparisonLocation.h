#pragma once

#include "model/Face.h"

#include <QList>

#include <optional>

// Finds, among the faces of one photo, the face that sits where a face of another photo sits (boxes
// normalised with a lower-left origin). Pure; any thread.
namespace FaceComparisonLocation {

// The index in `candidates` of the face whose centre lies nearest the reference's centre, within a
// tolerance that follows the reference's height (0.06 to 0.16) and with a height 0.58 to 1.72 times the
// reference's. Absent when none qualifies, or when the runner-up is less than 0.025 farther than a best
// that is itself more than 0.001 away.
std::optional<qsizetype> match(const Face &reference, const QList<Face> &candidates);

} // namespace FaceComparisonLocation
