#pragma once

#include "grouping/PhotoComparison.h"
#include "model/PriorityFaceReference.h"
#include "sheets/ComparisonSync.h"
#include "sheets/RetainedPairNavigation.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

class Desk;
struct Photo;

// What the comparison sheet shows and how it decides: a locked reference photo (left) and its candidates
// (right, one at a time), both panes at one zoom and pan, centred on one person. Window state only,
// created afresh with each sheet and never stored; every decision is one `Desk` edit, and statuses and
// photos are always read from `Desk`, never copied.
//
// Zoom: `scale` 1 fits the whole photo, within 1 to 8. `center` is the shared pan position, normalised
// with the origin at the top left, relative to each pane's face centre. Both, and the loupe, are held by
// the panes' synchroniser (`sync`), which the panes write as they are zoomed and panned. Face boxes
// (`Face`) have their origin at the bottom left.
//
// Every change of the state is followed by one `changed`; an operation that changes nothing sends none.
//
// Thread contract: main thread; `Desk` is read and called synchronously.
class ComparisonState : public QObject {
    Q_OBJECT

public:
    // Opens picking when the comparison neither reviews a photo nor has candidates; focuses the right
    // pane unless it reviews a photo; anchors on the review's eye face, zoomed to it, when it names one.
    ComparisonState(Desk &desk, PhotoComparison comparison,
        std::optional<RetainedPairNavigation> pairNavigation = std::nullopt, QObject *parent = nullptr);

    // The zoom at which a face of normalised height `h` fills a pane: 0.56 / h within 2 to 8; a height
    // of 0.01 or less (or not a number) gives 8.
    static double faceZoom(double h);

    Desk &desk() const { return m_desk; }
    const PhotoComparison &comparison() const { return m_comparison; }
    const std::optional<RetainedPairNavigation> &pairNavigation() const { return m_pairNavigation; }
    bool picking() const { return m_picking; }
    int position() const { return m_position; }
    ComparisonSync &sync() const { return *m_sync; }
    double scale() const { return m_sync->scale(); }
    QPointF center() const { return m_sync->centre(); }
    bool loupe() const { return m_sync->loupe(); }
    bool focusRight() const { return m_focusRight; }
    const std::optional<PriorityFaceReference> &faceAnchor() const { return m_faceAnchor; }
    // The photographer's own choice of the candidate pane's face, by its place in that pane's face order.
    std::optional<qsizetype> candidateFaceIndex() const { return m_candidateFaceIndex; }

    void setPicking(bool picking);
    // Within 1 to 8.
    void setScale(double scale);
    void setCenter(QPointF center);
    void setLoupe(bool loupe);
    void setFocusRight(bool focusRight);

    // The candidate shown, none when `position` is outside the candidates.
    std::optional<QString> candidate() const;
    // Whether `Desk` counts the photo as kept; an id it has no status for is not.
    bool kept(const QString &id) const;
    // Whether the two photos shown may swap their kept state: a candidate, exactly one of the two kept,
    // and neither a known unreadable photo (a photo `Desk` does not hold does not block).
    bool canReplace() const;

    // Shows the candidate `step` places away, focusing the right pane and dropping its face choice;
    // nothing outside the candidates. Zoom, pan and the anchor stay.
    void move(int step);
    // Swaps the kept state of the two photos shown (`Desk::replace`): the kept one gives way to the
    // other. Nothing unless `canReplace`.
    void replace();
    // Keeps `a` and keeps (`both`) or excludes `b` (`Desk::keepCompared`) over the whole comparison.
    void keep(const QString &a, const QString &b, bool both);
    // Fit to 2× from exactly 1, else back to fit; back at fit the anchor, the face choice and the pan go.
    void toggleZoom();
    // Anchors both panes on the face of the photo `photoID`, centred and zoomed to it.
    void focusFace(const Face &face, const QString &photoID);
    // The candidate pane's face choice: the face at `index` of the candidate's face order, recentred.
    // Without an anchor the face first becomes the anchor (and the zoom goes to it).
    void chooseCandidateFace(const Face &face, const QString &candidateID, qsizetype index);
    // The picker's choice: appends the ids that are not members yet, shows the first one appended, and
    // leaves picking with the right pane focused and its face choice dropped.
    void add(const QList<QString> &ids);

    // Shows the next photo of a review walk in place of this comparison, as a comparison freshly opened
    // on it would: no candidate chosen, comparing with the reference focused, nothing anchored but the
    // review's eye face (zoomed to it), else at fit in the middle. The loupe stays as it is.
    void showReview(PhotoComparison next);

    // The place in `ordered` (the photo's faces, left to right) of the anchored person: the face the
    // priority-person match designates; none for a priority person the photo does not show; else, outside
    // a review, the face at the anchor's position.
    std::optional<qsizetype> matchedFace(const Photo &photo, const QList<Face> &ordered) const;

signals:
    void changed();

private:
    QList<QString> comparing() const;
    // Changes the zoom as one step: one `changed` at the end.
    template <class Change> void zoomStep(Change &&change);

    Desk &m_desk;
    PhotoComparison m_comparison;
    std::optional<RetainedPairNavigation> m_pairNavigation;
    bool m_picking;
    int m_position = 0;
    ComparisonSync *m_sync;
    bool m_quiet = false; // while a step changes several values
    bool m_focusRight;
    std::optional<PriorityFaceReference> m_faceAnchor;
    std::optional<qsizetype> m_candidateFaceIndex;
};
