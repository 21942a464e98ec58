#pragma once

#include <QList>
#include <QString>

struct Photo;

// The group portraits of a wedding and the line-ups shot several times over. Face boxes are fractions of
// the image with the origin at the bottom-left; head turns are radians; times are seconds.
//
// Thread contract: pure functions over values; any thread may call them on its own copies.
namespace WeddingGroupCoverage {

// The line-up sequences among `photos`, each at least two photo ids in capture order, ordered by their
// first photos in capture order (equal times by photo id).
//
// A readable photo is a group portrait when at least five of its faces are line-up faces (at least
// 0.027 high and, when a head turn is known, turned less than 0.68) whose lower edges lie within 0.36 of
// each other, or, with four line-up faces or fewer, when it is a small formal line-up: three or four
// subjects standing as a formal group, each with a known head turn below 0.68. Within one camera roll,
// a frame continues the run of the line-up it follows when it comes at most 7 s after the run's first
// frame and shows the same line-up: two small formal line-ups when they repeat one portrait set-up;
// two other group portraits when their face counts differ by two at most and their colours by 23 at
// most; never one of each. A run of one frame is no sequence.
//
// One pass over the photos, one comparison per candidate with its run's first frame, one sort.
QList<QList<QString>> sequences(const QList<Photo> &photos);

// Whether the photo is a small formal line-up: three or four subjects standing as a formal
// group, each with a known head turn below 0.68.
bool smallFormalLineup(const Photo &photo);

} // namespace WeddingGroupCoverage
