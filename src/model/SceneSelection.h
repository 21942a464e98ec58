#pragma once

#include "model/Face.h"
#include "model/PriorityFaceReference.h"

#include <QList>

#include <optional>

struct Photo;

// Questions later checks ask about the people in one photo. Face boxes are fractions of the image with
// the origin at the bottom-left corner (`y` is the box's lower edge measured from the bottom).
//
// Thread contract: pure functions over values, safe on any thread at the same time; nothing is cached.
namespace SceneSelection {

// The photo's prominent faces: those at least max(0.048, 0.56 x the tallest face's height) tall, ordered
// left to right by box centre; faces with equal centres keep their stored order. Empty without faces.
QList<Face> subjects(const Photo &photo);

// A formal group portrait: at least three subjects whose lower box edges differ by at most 0.43.
bool formal(const Photo &photo);

// The position in `photo.faces` of the face a priority reference designates: on the reference's own
// photo the first face equal to the stored one; otherwise (or when no face is equal any more) the only
// face that resembles it in appearance hash, size, place and head turn. No value when none or several do.
std::optional<qsizetype> priorityFaceIndex(const PriorityFaceReference &reference, const Photo &photo);

// Copies of the photo's faces that are priority people, in the order of the references that designate
// them; a face designated by two or more references is left out (it can't be told which person it is).
QList<Face> matchedPriorityFaces(const QList<PriorityFaceReference> &references, const Photo &photo);

} // namespace SceneSelection
