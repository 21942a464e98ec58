/*
 * Checks the selection rules of a photo grid and the geometry of its rubber band, with no window
 * or event loop. One list of six ids, with photo records for five of them, feeds both groups of
 * tests. A selection is a value of marks, anchor and cursor: clicks, arrow steps, list changes and
 * bands each return a new one, which is compared whole with the expected value. The tables start
 * each row from its own state, while the chained clicks feed each result into the next call, so
 * their order matters.
 */
#include "gallery/GridSelection.h"

#include "gallery/MarqueeGesture.h"

#include "model/Photo.h"

#include <gtest/gtest.h>

namespace {

// The list a..f in display order; "c" and "d" failed to read, "e" has no record.
const QList<QString> ids { "a", "b", "c", "d", "e", "f" };

// An id missing from this hash still counts as readable: the tests below expect "e" to be selected
// and stepped to like "a". Only a record with an error makes a photo unreadable.
QHash<QString, Photo> photos()
{
    QHash<QString, Photo> photos;
    for (const char *id : { "a", "b", "c", "d", "f" }) {
        Photo photo;
        photo.path = QString::fromLatin1(id);
        if (photo.path == u"c" || photo.path == u"d")
            photo.error = QStringLiteral("无法读取");
        photos.insert(photo.path, photo);
    }
    return photos;
}

// Sets compare without order, so the expected marks can be listed in any order.
QSet<QString> set(std::initializer_list<const char *> names)
{
    QSet<QString> result;
    for (const char *name : names)
        result.insert(QString::fromLatin1(name));
    return result;
}

// A null name gives an empty optional, which differs from an optional holding an empty string.
std::optional<QString> id(const char *name)
{
    return name ? std::optional(QString::fromLatin1(name)) : std::nullopt;
}

// Anchor comes before cursor. Both have the same type, so swapping them would still compile and
// change what a row tests.
GridSelection selection(std::initializer_list<const char *> marked, const char *anchor, const char *cursor)
{
    return GridSelection { set(marked), id(anchor), id(cursor) };
}

constexpr Qt::KeyboardModifiers plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// Rows give the state before, the click and the state after. A click makes the clicked id the
// cursor in each row, even when it ends up unmarked. The anchor moves there too, unless Shift
// spans from an anchor that is still listed.
TEST(GridSelectionTest, ClicksMarkTogglesAndRanges)
{
    const QHash<QString, Photo> records = photos();
    const auto readable = GridSelection::readableIn(records);
    const struct {
        const char *what;
        GridSelection before;
        const char *clicked;
        Qt::KeyboardModifiers modifiers;
        GridSelection after;
    } cases[] = {
        { "plain click", selection({ "a", "b" }, "a", "b"), "f", plain, selection({ "f" }, "f", "f") },
        { "Shift without an anchor is a plain click", selection({}, nullptr, nullptr), "b", shift,
            selection({ "b" }, "b", "b") },
        { "Ctrl+Shift without an anchor toggles", selection({ "a" }, nullptr, "a"), "b", ctrl | shift,
            selection({ "a", "b" }, "b", "b") },
        { "Shift spans from the anchor, either way", selection({ "f" }, "f", "f"), "a", shift,
            selection({ "a", "b", "e", "f" }, "f", "a") },
        { "a span over unreadable photos skips them", selection({ "b" }, "b", "b"), "e", shift,
            selection({ "b", "e" }, "b", "e") },
        { "a span of unreadable photos only marks none", selection({ "c" }, "c", "c"), "d", shift,
            selection({}, "c", "d") },
        { "Ctrl+Shift adds the span", selection({ "a" }, "e", "a"), "f", ctrl | shift,
            selection({ "a", "e", "f" }, "e", "f") },
        { "Shift with an anchor no longer listed is a plain click", selection({ "a" }, "gone", "a"), "b",
            shift, selection({ "b" }, "b", "b") },
        { "Shift on an id not listed is a plain click", selection({ "a" }, "a", "a"), "gone", shift,
            selection({ "gone" }, "gone", "gone") },
        { "Ctrl on a marked photo unmarks it, still anchor and cursor", selection({ "a", "b" }, "a", "a"),
            "b", ctrl, selection({ "a" }, "b", "b") },
        { "a plain click marks an unreadable photo", selection({}, nullptr, nullptr), "c", plain,
            selection({ "c" }, "c", "c") },
        { "Alt and Meta play no part", selection({ "a" }, "a", "a"), "b", Qt::AltModifier | Qt::MetaModifier,
            selection({ "b" }, "b", "b") },
    };
    // A failed row prints its label and the loop goes on, so one run shows every broken rule.
    for (const auto &c : cases)
        EXPECT_EQ(c.before.clicked(QString::fromLatin1(c.clicked), ids, c.modifiers, readable), c.after)
            << c.what;

    // Repeated Ctrl+Shift clicks accumulate ranges from the same anchor; a plain Shift click then replaces.
    GridSelection s = selection({}, nullptr, nullptr).clicked("a", ids, plain, readable);
    // Adds the span a to b and leaves the anchor on a.
    s = s.clicked("b", ids, ctrl | shift, readable);
    s = s.clicked("f", ids, ctrl, readable); // the anchor moves to f
    // The span now runs from f to e and is added, so a and b stay marked.
    s = s.clicked("e", ids, ctrl | shift, readable);
    EXPECT_EQ(s, selection({ "a", "b", "e", "f" }, "f", "e"));
    // The span f to a, less the unreadable c and d, gives the same four marks; only the cursor
    // moves.
    s = s.clicked("a", ids, shift, readable);
    EXPECT_EQ(s, selection({ "a", "b", "e", "f" }, "f", "a"));
    // Without Ctrl the span f to b replaces the marks, which drops a.
    s = s.clicked("b", ids, shift, readable);
    EXPECT_EQ(s, selection({ "b", "e", "f" }, "f", "b"));
}

TEST(GridSelectionTest, SelectAllTakesTheReadablePhotos)
{
    const QHash<QString, Photo> records = photos();
    const auto readable = GridSelection::readableIn(records);
    // The anchor goes to the first readable photo and the cursor to the last.
    EXPECT_EQ(GridSelection::all(ids, readable), selection({ "a", "b", "e", "f" }, "a", "f"));
    EXPECT_EQ(GridSelection::all({ "d", "b", "c" }, readable), selection({ "b" }, "b", "b"));
    // With nothing readable, anchor and cursor stay empty as well as the marks.
    EXPECT_EQ(GridSelection::all({ "c", "d" }, readable), selection({}, nullptr, nullptr));
    EXPECT_EQ(GridSelection::all({}, readable), selection({}, nullptr, nullptr));
}

// The step starts from the cursor, else the anchor, else the first marked id in display order. If
// that start is unlisted or unreadable, or there is none, a step right lands on the first readable
// photo and a step left on the last.
TEST(GridSelectionTest, ArrowsStepAlongTheReadablePhotos)
{
    const QHash<QString, Photo> records = photos();
    const auto readable = GridSelection::readableIn(records);
    const struct {
        const char *what;
        GridSelection before;
        int delta;
        bool extend;
        GridSelection after;
    } cases[] = {
        { "right from nothing: the first", selection({}, nullptr, nullptr), 1, false,
            selection({ "a" }, "a", "a") },
        { "left from nothing: the last", selection({}, nullptr, nullptr), -1, false,
            selection({ "f" }, "f", "f") },
        { "from the cursor, over unreadable ones", selection({ "b" }, "b", "b"), 1, false,
            selection({ "e" }, "e", "e") },
        { "the cursor before the anchor", selection({ "a", "b" }, "a", "b"), -1, false,
            selection({ "a" }, "a", "a") },
        { "the anchor without a cursor", selection({ "e" }, "e", nullptr), -1, false,
            selection({ "b" }, "b", "b") },
        { "the first marked without cursor or anchor", selection({ "f", "b" }, nullptr, nullptr), 1, false,
            selection({ "e" }, "e", "e") },
        { "clamped at the end, alone", selection({ "a", "f" }, "a", "f"), 1, false,
            selection({ "f" }, "f", "f") },
        { "clamped at the start", selection({ "a" }, "a", "a"), -1, false, selection({ "a" }, "a", "a") },
        { "a cursor no longer listed starts at an end", selection({}, nullptr, "gone"), -1, false,
            selection({ "f" }, "f", "f") },
        { "an unreadable cursor starts at an end", selection({ "c" }, "c", "c"), 1, false,
            selection({ "a" }, "a", "a") },
        { "Shift spans from the anchor, replacing", selection({ "a", "f" }, "b", "e"), 1, true,
            selection({ "b", "e", "f" }, "b", "f") },
        { "Shift without anchor: from the cursor", selection({ "e" }, nullptr, "e"), -1, true,
            selection({ "b", "e" }, "e", "b") },
        { "Shift from nothing: the target anchors", selection({}, nullptr, nullptr), 1, true,
            selection({ "a" }, "a", "a") },
        { "Shift from an unreadable anchor adds the target", selection({ "c", "f" }, "c", "c"), 1, true,
            selection({ "a", "c", "f" }, "c", "a") },
    };
    for (const auto &c : cases) {
        const auto step = c.before.stepped(c.delta, c.extend, ids, readable);
        // Ends the test on an empty result, since the next lines dereference it.
        ASSERT_TRUE(step) << c.what;
        EXPECT_EQ(step->selection, c.after) << c.what;
        // The target is the new cursor. Each row must therefore expect a cursor, or this
        // dereference would be invalid.
        EXPECT_EQ(step->target, *c.after.cursor) << c.what;
    }
    // Shift+arrow after Ctrl clicks replaces every mark with the span from the anchor.
    GridSelection s = selection({}, nullptr, nullptr).clicked("a", ids, plain, readable);
    // Each Ctrl click moves the anchor, so a, b and f are marked with anchor and cursor on b. The
    // step right then lands on e, past c and d.
    s = s.clicked("f", ids, ctrl, readable).clicked("b", ids, ctrl, readable);
    EXPECT_EQ(s.stepped(1, true, ids, readable)->selection, selection({ "b", "e" }, "b", "e"));

    // No readable photo to land on gives no step at all, rather than an unchanged selection.
    EXPECT_FALSE(selection({ "c" }, "c", "c").stepped(1, false, { "c", "d" }, readable));
    EXPECT_FALSE(selection({}, nullptr, nullptr).stepped(-1, true, {}, readable));
}

TEST(GridSelectionTest, TheSelectionFollowsTheListAndBands)
{
    const QList<QString> narrowed { "b", "c", "f" };
    // Marks and anchor that leave the list are dropped, but the cursor is kept even when unlisted.
    EXPECT_EQ(
        selection({ "a", "b", "f" }, "a", "a").following(narrowed), selection({ "b", "f" }, nullptr, "a"));
    EXPECT_EQ(selection({ "a", "b" }, "b", "gone").following(narrowed), selection({ "b" }, "b", "gone"));

    // The band replaces, or adds with Ctrl; the anchor is the first marked in display order.
    EXPECT_EQ(
        selection({ "a" }, "a", "a").banded({ "f", "b" }, false, ids), selection({ "b", "f" }, "b", "a"));
    // The added marks are b, e and f, so the anchor moves from e to b; the cursor stays on e.
    EXPECT_EQ(
        selection({ "e" }, "e", "e").banded({ "f", "b" }, true, ids), selection({ "b", "e", "f" }, "b", "e"));
    // An empty band without Ctrl clears marks and anchor, not the cursor.
    EXPECT_EQ(selection({ "e" }, "e", "e").banded({}, false, ids), selection({}, nullptr, "e"));
    // Even a band that adds nothing sets the anchor anew: it moves from f to e, the first marked.
    EXPECT_EQ(selection({ "f", "e" }, "f", "b").banded({}, true, ids), selection({ "e", "f" }, "e", "b"));
}

TEST(MarqueeGestureTest, ADragOfSixPixelsIsABandMeetingTheFramesItOverlaps)
{
    EXPECT_FALSE(MarqueeGesture::reached({ 10, 10 }, { 15, 10 }));
    // Moves 4 and 3 pixels, a straight distance of 5. Adding the two axes would give 7 and wrongly
    // start a band.
    EXPECT_FALSE(MarqueeGesture::reached({ 10, 10 }, { 14, 13 }));
    // Exactly 6 pixels is enough, in an upward direction too.
    EXPECT_TRUE(MarqueeGesture::reached({ 10, 10 }, { 10, 4 }));
    // Dragging down and to the left still gives a rectangle with positive width and height.
    EXPECT_EQ(MarqueeGesture::band({ 30, 5 }, { 10, 25 }), QRectF(10, 5, 20, 20));

    const QHash<QString, Photo> records = photos();
    const QHash<QString, QRectF> frames {
        { "a", QRectF(0, 0, 100, 80) }, { "b", QRectF(113, 0, 100, 80) },
        { "c", QRectF(226, 0, 100, 80) }, // unreadable
        { "e", QRectF(0, 93, 100, 80) }, // no record
    };
    // A QHash iterates in no fixed order, so the hits are sorted before they are compared.
    const auto hits = [&](const QRectF &band) {
        QList<QString> hit = MarqueeGesture::hits(frames, band, GridSelection::readableIn(records));
        std::sort(hit.begin(), hit.end());
        return hit;
    };
    EXPECT_EQ(hits(QRectF(50, 40, 70, 5)), QList<QString>({ "a", "b" }));
    EXPECT_EQ(hits(QRectF(100, 40, 13, 5)), QList<QString>()); // touches a's right and b's left edge
    // Spans x from 99.5 to 113.1, overlapping a by 0.5 and b by 0.1; a fraction of a pixel counts.
    EXPECT_EQ(hits(QRectF(99.5, 40, 13.6, 5)), QList<QString>({ "a", "b" }));
    // Covers all four frames: c is left out as unreadable, e is hit without a record.
    EXPECT_EQ(hits(QRectF(0, 0, 400, 200)), QList<QString>({ "a", "b", "e" }));
    // Lies wholly inside the frame of c, so nothing is hit.
    EXPECT_EQ(hits(QRectF(250, 10, 10, 10)), QList<QString>());
}

} // namespace
