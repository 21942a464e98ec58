/*
 * Works out which face a comparison pane focuses on and words the labels for it. `pane` sorts the
 * faces from left to right, picks an index in that order and derives the focus and centre from it,
 * which `menuLabel` then puts into text. Indexes refer to the sorted order, except in
 * `mainPerson`, which uses the photo's stored order.
 */
#include "sheets/ComparisonFaces.h"

#include "grouping/CaptureTimeLabel.h"
#include "model/EyeState.h"
#include "model/PriorityFaces.h"
#include "model/SceneSelection.h"
#include "model/WeddingJob.h"
#include "selection/SceneSelectionChecks.h"
#include "sheets/ComparisonState.h"

#include <algorithm>

namespace ComparisonFaces {

QList<Face> ordered(const Photo &photo)
{
    QList<Face> faces = photo.faces;
    // Sorts a copy, and stably, so that faces with equal centres keep their stored order and an
    // index means the same face on each call.
    std::stable_sort(
        faces.begin(), faces.end(), [](const Face &a, const Face &b) { return centreX(a) < centreX(b); });
    return faces;
}

Pane pane(const ComparisonState &state, const Photo &photo)
{
    Pane pane;
    pane.ordered = ordered(photo);
    const bool reference = photo.path == state.comparison().reference;
    // A face index set for the candidate takes precedence over matching; the reference is always
    // matched.
    pane.index = !reference && state.candidateFaceIndex() ? state.candidateFaceIndex()
                                                          : state.matchedFace(photo, pane.ordered);
    // An index outside the list leaves the focus empty, which is why `menuLabel` tests the focus
    // and not the index.
    if (pane.index && *pane.index >= 0 && *pane.index < pane.ordered.size()) {
        pane.focus = pane.ordered[*pane.index];
        // Face heights are measured from the bottom and the centre from the top: y 0.6 with h 0.2
        // gives 1 - 0.6 - 0.1 = 0.3.
        pane.centre = QPointF(centreX(*pane.focus), 1 - pane.focus->y - pane.focus->h / 2);
    }
    const std::optional<ReviewEvidence> &review = state.comparison().review;
    pane.fixedAtFit = review && review->eye && !reference && state.faceAnchor() && !pane.index;
    return pane;
}

QString faceTitle(qsizetype index, const Face &face, const Photo &photo)
{
    return QStringLiteral("从左第 %1 人 · ").arg(index + 1) + rawValue(eyeState(face, photo));
}

QString menuLabel(const Pane &pane, const Photo &photo, bool anchored)
{
    if (pane.focus)
        return faceTitle(*pane.index, *pane.focus, photo);
    if (!anchored)
        return QStringLiteral("逐人查看（%1 人）").arg(pane.ordered.size());
    return QStringLiteral("请选择对应人物");
}

std::optional<Face> mainPerson(const std::optional<WeddingJob> &job, const Photo &photo)
{
    // The first priority face in stored order wins whatever its size; height decides only when
    // there is none.
    if (job)
        for (qsizetype i = 0; i < photo.faces.size(); ++i)
            if (isPriorityFace(*job, photo.path, i))
                return photo.faces[i];
    std::optional<Face> tallest;
    // The strict comparison lets the earlier of two equally tall faces win; without subjects the
    // result stays empty.
    for (const Face &face : SceneSelection::subjects(photo))
        if (!tallest || face.h > tallest->h)
            tallest = face;
    return tallest;
}

QString caption(const Photo &left, const Photo &right)
{
    return CaptureTimeLabel::range(left.captured, right.captured).value_or(QStringLiteral("时间未知"))
        + QStringLiteral(" · 左 ") + SceneSelection::eyeSummary(left) + QStringLiteral(" · 右 ")
        + SceneSelection::eyeSummary(right);
}

} // namespace ComparisonFaces
