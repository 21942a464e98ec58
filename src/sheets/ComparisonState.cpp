/*
 * Holds what the two panes share: which photos are compared, who is anchored, which pane has the
 * focus, and the zoom and pan. Zoom, pan and loupe live in the synchroniser, and its signal is
 * passed on as `changed`; the other fields emit `changed` themselves. Operations that touch
 * several values run inside `zoomStep`, which holds back the signals in between. Keep and replace
 * decisions go straight to `Desk` and alter no field here.
 */
#include "sheets/ComparisonState.h"

#include "analysis/FaceComparisonLocation.h"
#include "model/PriorityFaces.h"
#include "model/SceneSelection.h"
#include "workspace/Desk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr QPointF middle { 0.5, 0.5 };

} // namespace

// `m_picking` and `m_focusRight` read `m_comparison`, not the parameter, which has been moved from
// by then; this relies on `m_comparison` being declared before them.
ComparisonState::ComparisonState(Desk &desk, PhotoComparison comparison,
    std::optional<RetainedPairNavigation> pairNavigation, QObject *parent)
    : QObject(parent)
    , m_desk(desk)
    , m_comparison(std::move(comparison))
    , m_pairNavigation(std::move(pairNavigation))
    , m_picking(!m_comparison.review && m_comparison.candidates.isEmpty())
    , m_sync(new ComparisonSync(this))
    , m_focusRight(!m_comparison.review)
{
    if (m_comparison.review && m_comparison.review->eye) {
        m_faceAnchor = PriorityFaceReference { m_comparison.reference, *m_comparison.review->eye };
        // Set before the signal is connected, so the opening zoom sends no `changed`.
        m_sync->setScale(faceZoom(m_comparison.review->eye->h));
    }
    // The panes zoom and pan through the synchroniser; the sheet follows the state.
    connect(m_sync, &ComparisonSync::changed, this, [this] {
        if (!m_quiet)
            emit changed();
    });
}

// Signals of the synchroniser that arrive while `m_quiet` is set are dropped, and one `changed`
// follows at the end, when all values agree. Steps must not be nested: the inner one would clear
// the flag and emit halfway through the outer.
template <class Change> void ComparisonState::zoomStep(Change &&change)
{
    m_quiet = true;
    std::forward<Change>(change)();
    m_quiet = false;
    emit changed();
}

double ComparisonState::faceZoom(double h)
{
    // Written as a negation so that NaN, for which every comparison is false, also lands here.
    if (!(h > 0.01))
        return 8;
    // A face of height 0.14 gives 4; 0.4 gives 1.4, raised to 2; 0.05 gives 11.2, lowered to 8.
    return std::clamp(0.56 / h, 2.0, 8.0);
}

void ComparisonState::setPicking(bool picking)
{
    if (picking == m_picking)
        return;
    m_picking = picking;
    emit changed();
}

void ComparisonState::setScale(double scale)
{
    // No `changed` is emitted here: it comes through the synchroniser's own signal, as for the pan
    // and the loupe.
    m_sync->setScale(scale);
}

void ComparisonState::setCenter(QPointF center)
{
    m_sync->setCentre(center);
}

void ComparisonState::setLoupe(bool loupe)
{
    m_sync->setLoupe(loupe);
}

void ComparisonState::setFocusRight(bool focusRight)
{
    if (focusRight == m_focusRight)
        return;
    m_focusRight = focusRight;
    emit changed();
}

std::optional<QString> ComparisonState::candidate() const
{
    if (m_position < 0 || m_position >= m_comparison.candidates.size())
        return std::nullopt;
    return m_comparison.candidates[m_position];
}

bool ComparisonState::kept(const QString &id) const
{
    const auto status = m_desk.statusByID.constFind(id);
    return status != m_desk.statusByID.cend() && *status == GalleryStatus::keep;
}

bool ComparisonState::canReplace() const
{
    const std::optional<QString> shown = candidate();
    // Equal states rule out a swap, whether both are kept or neither is.
    if (!shown || kept(m_comparison.reference) == kept(*shown))
        return false;
    const auto unreadable = [this](const QString &id) {
        const auto photo = m_desk.photos().constFind(id);
        return photo != m_desk.photos().cend() && photo->error;
    };
    return !unreadable(m_comparison.reference) && !unreadable(*shown);
}

void ComparisonState::move(int step)
{
    // Steps past either end are refused, not wrapped: with three candidates, position 2 and step 1
    // give 3, and nothing changes.
    const qsizetype next = qsizetype(m_position) + step;
    if (next < 0 || next >= m_comparison.candidates.size())
        return;
    m_position = int(next);
    // The choice is a place in the former candidate's face order and would point at some other
    // person in the next photo.
    m_candidateFaceIndex.reset();
    m_focusRight = true;
    emit changed();
}

QList<QString> ComparisonState::comparing() const
{
    return QList<QString> { m_comparison.reference } + m_comparison.candidates;
}

void ComparisonState::replace()
{
    const std::optional<QString> shown = candidate();
    if (!shown || !canReplace())
        return;
    // `canReplace` has made sure that exactly one of the two is kept, so if it is not the
    // reference it is the candidate. The kept photo is passed first.
    if (kept(m_comparison.reference))
        m_desk.replace(m_comparison.reference, *shown, comparing());
    else
        m_desk.replace(*shown, m_comparison.reference, comparing());
}

void ComparisonState::keep(const QString &a, const QString &b, bool both)
{
    m_desk.keepCompared(a, b, both, comparing());
}

void ComparisonState::toggleZoom()
{
    zoomStep([this] {
        // Read before the scale is written. From 3.5 the zoom goes to 1 and anchor, choice and pan
        // are cleared; from exactly 1 it goes to 2 and they stay.
        const bool fit = scale() != 1.0;
        m_sync->setScale(fit ? 1.0 : 2.0);
        if (fit) {
            m_faceAnchor.reset();
            m_candidateFaceIndex.reset();
            m_sync->setCentre(middle);
        }
    });
}

void ComparisonState::focusFace(const Face &face, const QString &photoID)
{
    zoomStep([&] {
        m_faceAnchor = PriorityFaceReference { photoID, face };
        // A place chosen for the former anchor says nothing about the new one; without it the
        // candidate pane falls back to `matchedFace`.
        m_candidateFaceIndex.reset();
        m_sync->setCentre(middle);
        m_sync->setScale(faceZoom(face.h));
    });
}

void ComparisonState::showReview(PhotoComparison next)
{
    zoomStep([&] {
        m_comparison = std::move(next);
        m_position = 0;
        m_picking = false;
        m_focusRight = false;
        m_faceAnchor.reset();
        m_candidateFaceIndex.reset();
        m_sync->setCentre(middle);
        // Back to fit first, so that a review without an eye face does not inherit the zoom of the
        // one before.
        m_sync->setScale(1);
        if (m_comparison.review && m_comparison.review->eye) {
            m_faceAnchor = PriorityFaceReference { m_comparison.reference, *m_comparison.review->eye };
            m_sync->setScale(faceZoom(m_comparison.review->eye->h));
        }
    });
}

void ComparisonState::chooseCandidateFace(const Face &face, const QString &candidateID, qsizetype index)
{
    zoomStep([&] {
        // With an anchor already set, only the candidate's match changes, and the zoom stays as it
        // is. `index` is stored unchecked; `ComparisonPane::choose` has tested its range.
        if (!m_faceAnchor) {
            m_faceAnchor = PriorityFaceReference { candidateID, face };
            m_sync->setScale(faceZoom(face.h));
        }
        m_candidateFaceIndex = index;
        m_sync->setCentre(middle);
    });
}

void ComparisonState::add(const QList<QString> &ids)
{
    const qsizetype before = m_comparison.candidates.size();
    m_comparison.append(ids);
    // The old count is the place of the first photo appended: with 2 candidates before and 2 new
    // ones, position becomes 2. If nothing was new, the position stays, yet picking still ends.
    if (m_comparison.candidates.size() > before)
        m_position = int(before);
    m_candidateFaceIndex.reset();
    m_focusRight = true;
    m_picking = false;
    emit changed();
}

std::optional<qsizetype> ComparisonState::matchedFace(const Photo &photo, const QList<Face> &ordered) const
{
    if (!m_faceAnchor)
        return std::nullopt;
    if (const std::optional<qsizetype> k = SceneSelection::priorityFaceIndex(*m_faceAnchor, photo)) {
        // `k` counts in the photo's own face order, while the result must count in `ordered`, so
        // the face is looked up by equality. If the photo's faces are right, left and `k` is 0,
        // the place from left to right is 1.
        const qsizetype place = ordered.indexOf(photo.faces[*k]);
        return place < 0 ? std::nullopt : std::optional(place);
    }
    if (const std::optional<WeddingJob> &job = m_desk.job()) {
        const auto anchorPhoto = m_desk.photos().constFind(m_faceAnchor->photoID);
        if (anchorPhoto != m_desk.photos().cend()) {
            const qsizetype i = anchorPhoto->faces.indexOf(m_faceAnchor->face);
            // A priority person who was not matched is reported as absent; going on to the match
            // by position could put somebody else in their place.
            if (i >= 0 && isPriorityFace(*job, m_faceAnchor->photoID, i))
                return std::nullopt;
        }
    }
    // In a review the position alone is not accepted as a match, so the answer there is none.
    if (!m_comparison.review)
        return FaceComparisonLocation::match(m_faceAnchor->face, ordered);
    return std::nullopt;
}
