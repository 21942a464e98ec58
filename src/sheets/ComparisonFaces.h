#pragma once

#include "model/Face.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

class ComparisonState;
struct Photo;
struct WeddingJob;

// The people of one comparison pane: its faces in reading order, the person it centres on and the texts
// that name them. Derived afresh from the sheet's state and `Desk` each time a pane is drawn.
//
// Face boxes have their origin at the bottom left; pane points are normalised with the origin at the top
// left. Thread contract: main thread (the state is a main-thread object); the plain helpers are pure.
namespace ComparisonFaces {

// The photo's faces from left to right by the centres of their boxes; equal centres keep their order.
QList<Face> ordered(const Photo &photo);

// The pane's people as the sheet shows them.
struct Pane {
    QList<Face> ordered;
    // The place in `ordered` of the person the pane centres on: the candidate pane's own choice, else the
    // anchored person's match. May lie outside `ordered`, which then shows no focus face.
    std::optional<qsizetype> index;
    std::optional<Face> focus; // the face at `index`, when there is one
    // The focus face's centre in pane coordinates, (0.5, 0.5) without one: the point the shared pan is
    // relative to.
    QPointF centre { 0.5, 0.5 };
    // The pane stays at fit whatever the shared zoom: a candidate in a review of a named eye face, with an
    // anchor, in which that person was not found.
    bool fixedAtFit = false;
};
Pane pane(const ComparisonState &state, const Photo &photo);

// "从左第 2 人 · 可见睁眼": the face at `index` of the ordered faces, with its eye verdict in the photo.
QString faceTitle(qsizetype index, const Face &face, const Photo &photo);
// The face menu's label: the focus face's title; without one, "逐人查看（3 人）" while nothing is anchored,
// else "请选择对应人物".
QString menuLabel(const Pane &pane, const Photo &photo, bool anchored);

// The person "查看主要人物" zooms to: the first face (in detection order) that is a priority person of
// the open job, else the tallest of the photo's subjects, the earlier on equal heights; none without.
std::optional<Face> mainPerson(const std::optional<WeddingJob> &job, const Photo &photo);

// The line under the panes: the capture times of both photos (or "时间未知"), then each one's eyes:
// "14:03:07–14:03:09 · 左 2 位主要人物中 2 位可见睁眼 · 右 …".
QString caption(const Photo &left, const Photo &right);

} // namespace ComparisonFaces
