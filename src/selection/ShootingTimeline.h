#pragma once

#include <QList>
#include <QString>

struct Photo;

namespace SceneSelection {

// The continuous shooting passages among `photos`: runs of frames taken close together and, once the
// first few seconds have passed, looking alike. Only readable photos with a capture time take part, each
// in exactly one sequence; they are walked in capture order (equal times by photo id in plain text
// order). A frame joins the open sequence when it comes less than 29 s after its first frame and less
// than 12 s after its latest one, unless its colours differ above 29 from the latest frame and above 24
// from the first, 5 s or more after the first. Sequences come in capture order, each a list of photo
// ids in capture order; a sequence may hold a single photo. Times are seconds.
//
// Thread contract: pure; any thread may call it on its own copies. Sorts once and walks once, with at
// most two colour comparisons per photo.
QList<QList<QString>> timeline(const QList<Photo> &photos);

} // namespace SceneSelection
