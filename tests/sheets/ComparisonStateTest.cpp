/*
 * Checks the state behind the comparison sheet without showing a sheet: which candidate is
 * current, which side has the focus, the zoom, the pan, the anchored face and the keep or replace
 * decisions. A state is built from a desk and a PhotoComparison; viewing changes stay in the
 * state, while decisions go to the desk, where the tests read statuses, notices and recent edits.
 * Several tests are tables whose rows name the case, and the order of calls matters in the rest
 * because later steps build on the position, anchor or zoom left by earlier ones.
 */
#include "sheets/ComparisonState.h"

#include "sheets/ComparisonFaces.h"

#include "ComparisonFixture.h"

#include <QSignalSpy>

namespace {

using ComparisonStateTest = ComparisonTest;

// The starting view follows from the comparison alone. Picking starts only when there is neither a
// candidate nor a review, the focus starts on the left in a review and on the right otherwise, and
// an eye face in the review sets both the zoom and the anchor.
TEST_F(ComparisonStateTest, StartsFromTheComparisonItIsGiven)
{
    Desk &desk = open();
    struct Case {
        const char *name;
        PhotoComparison comparison;
        bool picking;
        bool focusRight;
        double scale;
        bool anchored;
    };
    // The scales fit 0.56 divided by the face height, held between 2 and 8: 0.56 / 0.2 is 2.8,
    // 0.56 / 0.05 is 11.2 and becomes 8, and 0.56 / 0.4 is 1.4 and becomes 2. Without an eye face
    // the scale is 1.
    const QList<Case> cases {
        { "nothing to compare yet", comparisonOf(1, {}), true, true, 1, false },
        { "candidates", comparisonOf(1, { 2, 3 }), false, true, 1, false },
        { "a review without candidates", comparisonOf(1, {}, evidence(std::nullopt)), false, false, 1,
            false },
        { "eye face 0.2 tall", comparisonOf(1, { 2 }, evidence(faceAt(0.2, 0.2))), false, false, 2.8, true },
        { "eye face 0.05 tall", comparisonOf(1, { 2 }, evidence(faceAt(0.2, 0.05))), false, false, 8, true },
        { "eye face 0.005 tall", comparisonOf(1, {}, evidence(faceAt(0.2, 0.005))), false, false, 8, true },
        { "eye face 0.4 tall", comparisonOf(1, {}, evidence(faceAt(0.2, 0.4))), false, false, 2, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ComparisonState state(desk, c.comparison);
        EXPECT_EQ(state.picking(), c.picking);
        EXPECT_EQ(state.focusRight(), c.focusRight);
        EXPECT_DOUBLE_EQ(state.scale(), c.scale);
        EXPECT_EQ(state.faceAnchor().has_value(), c.anchored);
        // The review and its eye face are read only for anchored rows, since the other rows lack
        // one or both. The anchor names the reference photo, not the candidate.
        if (c.anchored) {
            EXPECT_EQ(state.faceAnchor(), (PriorityFaceReference { id(1), *c.comparison.review->eye }));
        }
        EXPECT_EQ(state.position(), 0);
        EXPECT_EQ(state.center(), QPointF(0.5, 0.5));
        EXPECT_FALSE(state.loupe());
        EXPECT_FALSE(state.candidateFaceIndex());
        EXPECT_EQ(state.candidate(),
            c.comparison.candidates.isEmpty() ? std::nullopt : std::optional(c.comparison.candidates[0]));
    }
    // 0.56 / 0.01 would be 56, so the upper limit applies.
    EXPECT_DOUBLE_EQ(ComparisonState::faceZoom(0.01), 8);
    // A height that is not a number must still give a usable zoom. Comparisons with NaN are false,
    // so a plain clamp would let it through.
    EXPECT_DOUBLE_EQ(ComparisonState::faceZoom(std::nan("")), 8);
}

// Replacing needs a pair in which one photo is kept and the other is not, and both readable. Two
// rows would pass on the kept state alone and are refused for the unreadable photo 3. A photo
// unknown to the controller counts as not kept, but not as unreadable, so it does not block the
// swap.
TEST_F(ComparisonStateTest, ReplaceIsOfferedOnlyForExactlyOneKeptReadablePhoto)
{
    Desk &desk = open([](WeddingJob &job) { job.photos[2].error = QStringLiteral("无法读取"); });
    // 1 and 4 kept; 2 excluded; 3 excluded and unreadable; "IMG_0009.JPG" unknown to the controller.
    const QString unknown = QStringLiteral("IMG_0009.JPG");
    struct Case {
        const char *name;
        QString reference;
        QList<QString> candidates;
        bool allowed;
    };
    const QList<Case> cases {
        { "both kept", id(1), { id(4) }, false },
        { "neither kept", id(2), { id(3) }, false },
        { "kept reference, unreadable candidate", id(1), { id(3) }, false },
        { "unreadable reference, kept candidate", id(3), { id(4) }, false },
        { "no candidate", id(1), {}, false },
        { "kept reference, excluded candidate", id(1), { id(2) }, true },
        { "kept reference, candidate the controller does not know", id(1), { unknown }, true },
        { "unknown reference counts as not kept", unknown, { id(4) }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PhotoComparison comparison(c.reference);
        // An empty list leaves the comparison without a candidate, which is the "no candidate"
        // row.
        comparison.append(c.candidates);
        EXPECT_EQ(ComparisonState(desk, comparison).canReplace(), c.allowed);
    }
}

// The direction comes from the statuses, not from the sides: whichever photo is kept goes out and
// the other comes in. Each block opens the project anew, so the edits of one do not count in the
// next.
TEST_F(ComparisonStateTest, ReplaceKeepsWhicheverPhotoWasNotKept)
{
    {
        SCOPED_TRACE("kept reference");
        Desk &desk = open();
        ComparisonState state(desk, comparisonOf(1, { 2, 3 }));
        // Acts on the current candidate, photo 2, and leaves photo 3 alone.
        state.replace();
        EXPECT_EQ(desk.statusByID.value(id(1)), GalleryStatus::exclude);
        EXPECT_EQ(desk.statusByID.value(id(2)), GalleryStatus::keep);
        // The count covers the photos being compared: of 1, 2 and 3 only photo 2 is kept after the
        // swap. Photo 4 is kept as well but is not part of this comparison.
        EXPECT_EQ(desk.replacementNotice(), "IMG_0002.JPG 换入 · IMG_0001.JPG 换出 · 当前对比已留 1 张");
        // Two statuses changed, yet they form one edit.
        EXPECT_EQ(desk.recentEdits.size(), 1);
    }
    {
        SCOPED_TRACE("kept candidate");
        Desk &desk = open();
        ComparisonState state(desk, comparisonOf(2, { 1 }));
        state.replace();
        EXPECT_EQ(desk.statusByID.value(id(1)), GalleryStatus::exclude);
        EXPECT_EQ(desk.statusByID.value(id(2)), GalleryStatus::keep);
        // The map runs from the photo that went out to the one that came in.
        EXPECT_EQ(desk.job()->manualReplacements, (std::map<QString, QString> { { id(1), id(2) } }));
    }
    {
        SCOPED_TRACE("both kept: nothing");
        Desk &desk = open();
        ComparisonState state(desk, comparisonOf(1, { 4 }));
        state.replace();
        EXPECT_TRUE(desk.recentEdits.isEmpty());
        EXPECT_FALSE(desk.replacementNotice());
    }
}

TEST_F(ComparisonStateTest, KeepDecidesOverTheWholeComparison)
{
    Desk &desk = open();
    ComparisonState state(desk, comparisonOf(1, { 2, 4 }));
    // The first photo is kept, and the flag says whether the second stays too. With true, photo 2
    // joins 1 and 4, which were kept already, hence the count of 3 in the notice.
    state.keep(id(1), id(2), true);
    EXPECT_EQ(desk.statusByID.value(id(2)), GalleryStatus::keep);
    EXPECT_EQ(desk.replacementNotice(), "两张都留 · 当前对比已留 3 张");

    // With false the second photo is excluded: 4 stays and 1 goes, as a second edit.
    state.keep(id(4), id(1), false);
    EXPECT_EQ(desk.statusByID.value(id(1)), GalleryStatus::exclude);
    EXPECT_EQ(desk.statusByID.value(id(4)), GalleryStatus::keep);
    EXPECT_EQ(desk.recentEdits.size(), 2);

    // An unreadable photo is refused by the controller: nothing changes.
    state.keep(id(5), id(1), true);
    EXPECT_EQ(desk.recentEdits.size(), 2);
}

TEST_F(ComparisonStateTest, MovingStaysWithinTheCandidates)
{
    Desk &desk = open();
    ComparisonState state(desk, comparisonOf(1, { 2, 3 }));
    // Every value set here differs from what a move would leave, so a refused move that still
    // touched the focus would show.
    state.setFocusRight(false);
    state.focusFace(photo(1).faces[0], id(1));
    state.chooseCandidateFace(photo(2).faces[1], id(2), 1);
    state.setCenter(QPointF(0.3, 0.7));
    // Created after the set-up so that it counts the moves alone.
    QSignalSpy changes(&state, &ComparisonState::changed);

    state.move(-1); // before the first: nothing, focus included
    // From position 0 this would land on 2, past the last index 1. The step is refused whole, not
    // shortened to the last candidate.
    state.move(2);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(state.position(), 0);
    EXPECT_FALSE(state.focusRight());

    state.move(1);
    EXPECT_EQ(state.candidate(), id(3));
    EXPECT_TRUE(state.focusRight());
    EXPECT_FALSE(state.candidateFaceIndex());
    EXPECT_EQ(changes.size(), 1);
    state.setFocusRight(false);
    state.move(1); // past the last: nothing
    EXPECT_EQ(state.candidate(), id(3));
    EXPECT_FALSE(state.focusRight());

    // Photo 3 may have no face to offer, so a made-up one stands in. The call sets a face index
    // for the next move to clear.
    state.chooseCandidateFace(photo(3).faces.value(0, faceAt(0.5)), id(3), 0);
    state.move(-1);
    EXPECT_EQ(state.candidate(), id(2));
    EXPECT_FALSE(state.candidateFaceIndex());
    // Zoom, pan and the anchor stay.
    EXPECT_DOUBLE_EQ(state.scale(), ComparisonState::faceZoom(0.15));
    // Choosing a face recentres the view, so the centre before this last move was already (0.5,
    // 0.5), no longer the (0.3, 0.7) set at the start.
    EXPECT_EQ(state.center(), QPointF(0.5, 0.5));
    EXPECT_EQ(state.faceAnchor(), (PriorityFaceReference { id(1), photo(1).faces[0] }));
}

TEST_F(ComparisonStateTest, ZoomTogglesBetweenFitAndTwiceAndFitDropsTheAnchor)
{
    Desk &desk = open();
    ComparisonState state(desk, comparisonOf(1, { 2 }));
    state.setScale(1.0);
    state.focusFace(photo(1).faces[1], id(1));
    EXPECT_DOUBLE_EQ(state.scale(), 0.56 / 0.15);
    state.chooseCandidateFace(photo(2).faces[0], id(2), 0);
    state.setCenter(QPointF(0.4, 0.4));

    // Only a scale of exactly 1 toggles to 2. Any other value, 1.25 here, goes back to 1, and that
    // step also drops the anchor and the chosen candidate face and recentres the view.
    state.setScale(1.25); // one zoom-in key: toggling goes back to fit
    state.toggleZoom();
    EXPECT_DOUBLE_EQ(state.scale(), 1);
    EXPECT_FALSE(state.faceAnchor());
    EXPECT_FALSE(state.candidateFaceIndex());
    EXPECT_EQ(state.center(), QPointF(0.5, 0.5));

    state.focusFace(photo(1).faces[1], id(1));
    // Setting the scale to 1 directly keeps the anchor, unlike reaching 1 by the toggle; the check
    // after the next toggle depends on it.
    state.setScale(1.0);
    state.setCenter(QPointF(0.4, 0.4));
    state.toggleZoom(); // from exactly 1: 2, the anchor and pan kept
    EXPECT_DOUBLE_EQ(state.scale(), 2);
    EXPECT_TRUE(state.faceAnchor());
    EXPECT_EQ(state.center(), QPointF(0.4, 0.4));
}

TEST_F(ComparisonStateTest, ChoosingACandidateFaceAnchorsOnlyWhenNothingIs)
{
    Desk &desk = open();
    ComparisonState state(desk, comparisonOf(1, { 2 }));
    // Unanchored: the chosen face becomes the anchor, zoomed to.
    state.chooseCandidateFace(photo(2).faces[1], id(2), 1);
    // The anchor may belong to the candidate: it names photo 2 because that is where the first
    // face was chosen.
    EXPECT_EQ(state.faceAnchor(), (PriorityFaceReference { id(2), photo(2).faces[1] }));
    EXPECT_DOUBLE_EQ(state.scale(), 0.56 / 0.15);
    EXPECT_EQ(state.candidateFaceIndex(), 1);

    // Anchored: an override without a change of zoom.
    state.setScale(5);
    state.setCenter(QPointF(0.2, 0.3));
    // Only the candidate's face index changes, from 1 to 0, and the view is recentred. The anchor
    // stays on the face chosen first and the scale stays 5.
    state.chooseCandidateFace(photo(2).faces[0], id(2), 0);
    EXPECT_EQ(state.faceAnchor(), (PriorityFaceReference { id(2), photo(2).faces[1] }));
    EXPECT_DOUBLE_EQ(state.scale(), 5);
    EXPECT_EQ(state.candidateFaceIndex(), 0);
    EXPECT_EQ(state.center(), QPointF(0.5, 0.5));
}

TEST_F(ComparisonStateTest, MatchedFaceNeverGuessesAnUnfoundPriorityPerson)
{
    // Photo 1's face at 0.6 (detection order 0) is a priority person; photo 2 shows nobody resembling it.
    const auto marked = [](WeddingJob &job) {
        job.priorityFaceReferences = QList<PriorityFaceReference> { { id(1), job.photos[0].faces[0] } };
    };
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> prepare;
        std::optional<ReviewEvidence> review;
        int anchorFace; // detection order in photo 1
        std::optional<qsizetype> onReference;
        std::optional<qsizetype> onCandidate;
    };
    // The expected numbers are indexes into the ordered faces, not detection order: the face at
    // 0.6 is detected first but stands second, so anchor 0 gives index 1. Matching by place is
    // allowed only for a plain anchor outside a review. A priority person who is not found gives
    // no match, while another person beside one still does.
    const QList<Case> cases {
        { "plain anchor, matched by place", {}, std::nullopt, 0, 1, 1 },
        { "plain anchor in a review: no guess", {}, evidence(std::nullopt), 0, 1, std::nullopt },
        { "priority person not found", marked, std::nullopt, 0, 1, std::nullopt },
        { "other person beside a priority one", marked, std::nullopt, 1, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Desk &desk = open(c.prepare);
        PhotoComparison comparison = comparisonOf(1, { 2 }, c.review);
        ComparisonState state(desk, comparison);
        const Photo reference = photo(1);
        const Photo candidate = photo(2);
        // Without an anchor nothing matches, not even on the reference itself.
        EXPECT_FALSE(state.matchedFace(reference, ComparisonFaces::ordered(reference)));
        state.focusFace(reference.faces[c.anchorFace], id(1));
        EXPECT_EQ(state.matchedFace(reference, ComparisonFaces::ordered(reference)), c.onReference);
        EXPECT_EQ(state.matchedFace(candidate, ComparisonFaces::ordered(candidate)), c.onCandidate);
    }

    // A person found again by appearance is matched there, not the face at the very same place.
    Desk &desk = open([](WeddingJob &job) {
        constexpr quint64 look = 0xF0F0'F0F0'0F0F'0F0FULL;
        job.photos[0].faces[0].appearance = look;
        // The face at 0.6 sits exactly where the anchor does, but the one at 0.52 carries its
        // look.
        job.photos[1].faces = { faceAt(0.21), faceAt(0.6), faceAt(0.52, 0.15, look) };
        job.priorityFaceReferences = QList<PriorityFaceReference> { { id(1), job.photos[0].faces[0] } };
    });
    ComparisonState state(desk, comparisonOf(1, { 2 }));
    state.focusFace(photo(1).faces[0], id(1));
    const Photo candidate = photo(2);
    // In order the faces are 0.21, 0.52 and 0.6. Appearance gives index 1, where matching by place
    // would have given 2.
    EXPECT_EQ(state.matchedFace(candidate, ComparisonFaces::ordered(candidate)), 1);
}

TEST_F(ComparisonStateTest, AddingShowsTheFirstNewPhotoAndEndsPicking)
{
    Desk &desk = open();
    ComparisonState state(desk, comparisonOf(1, {}));
    ASSERT_TRUE(state.picking());
    // The reference and the second 3 are dropped and the given order is kept, leaving 3, 2. The
    // members also include the reference.
    state.add(ids({ 3, 1, 2, 3 }));
    EXPECT_EQ(state.comparison().candidates, ids({ 3, 2 }));
    EXPECT_EQ(state.comparison().members, (QSet<QString> { id(1), id(2), id(3) }));
    EXPECT_EQ(state.candidate(), id(3));
    EXPECT_FALSE(state.picking());

    state.move(1);
    // The candidates become 3, 2, 4, and the view jumps from position 1 to the new photo at 2.
    state.add(ids({ 4 }));
    EXPECT_EQ(state.position(), 2);

    // Only members: the place stays, yet picking ends and focus goes right.
    state.setPicking(true);
    state.setFocusRight(false);
    state.chooseCandidateFace(photo(4).faces.value(0, faceAt(0.5)), id(4), 0);
    state.move(-1);
    // Both photos are candidates already, so the list does not grow and position 1, reached by the
    // move above, stays.
    state.add(ids({ 2, 4 }));
    EXPECT_EQ(state.position(), 1);
    EXPECT_FALSE(state.picking());
    EXPECT_TRUE(state.focusRight());
    EXPECT_FALSE(state.candidateFaceIndex());
}

} // namespace
