/*
 * Computes the next selection for clicks, arrow steps, list changes and the rubber band, as values
 * that leave the current selection untouched. The anchor is the fixed end of a range and the
 * cursor is where the last click or step landed. Ranges are measured by position in the list
 * passed in, so each call needs the list as it is displayed.
 */
#include "gallery/GridSelection.h"

#include "model/Photo.h"

#include <algorithm>

namespace {

// The ids of `ids` from index `from` to `to` (either order, both included) that are readable.
QSet<QString> span(
    const QList<QString> &ids, qsizetype from, qsizetype to, const GridSelection::Readable &readable)
{
    // Both indices must be valid positions in `ids`; the callers check for -1 first.
    QSet<QString> range;
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i) {
        if (readable(ids[i]))
            range.insert(ids[i]);
    }
    return range;
}

std::optional<QString> firstMarked(const QList<QString> &ids, const QSet<QString> &marked)
{
    for (const QString &id : ids) {
        if (marked.contains(id))
            return id;
    }
    return std::nullopt;
}

} // namespace

GridSelection::Readable GridSelection::readableIn(const QHash<QString, Photo> &photos)
{
    // The predicate refers to `photos` without copying it, so it must not outlive the hash. An id
    // the hash does not know counts as readable; only a recorded error makes a photo unreadable.
    return [&photos](const QString &id) {
        const auto photo = photos.constFind(id);
        return photo == photos.cend() || !photo->error;
    };
}

GridSelection GridSelection::clicked(const QString &id, const QList<QString> &ids,
    Qt::KeyboardModifiers modifiers, const Readable &readable) const
{
    const bool toggle = modifiers.testFlag(Qt::ControlModifier);
    GridSelection next = *this;
    // The anchor stays put on a shift-click, so the next one measures from the same photo. In a
    // list a to e with anchor b, shift-clicking d marks b, c, d, and then shift-clicking a marks
    // a, b. With Ctrl held too, the range is added to the marks.
    if (modifiers.testFlag(Qt::ShiftModifier) && anchor) {
        const qsizetype from = ids.indexOf(*anchor);
        const qsizetype to = ids.indexOf(id);
        // If the anchor or the clicked photo is not in the list there is no range, and the click
        // goes on as one without Shift.
        if (from >= 0 && to >= 0) {
            const QSet<QString> range = span(ids, from, to, readable);
            next.marked = toggle ? marked + range : range;
            next.cursor = id;
            return next;
        }
    }
    if (!toggle)
        next.marked = { id };
    else if (!next.marked.remove(id))
        next.marked.insert(id);
    next.anchor = id;
    next.cursor = id;
    return next;
}

// The anchor ends on the first readable photo and the cursor on the last; without any, both stay
// unset.
GridSelection GridSelection::all(const QList<QString> &ids, const Readable &readable)
{
    GridSelection selection;
    for (const QString &id : ids) {
        if (!readable(id))
            continue;
        selection.marked.insert(id);
        if (!selection.anchor)
            selection.anchor = id;
        selection.cursor = id;
    }
    return selection;
}

std::optional<GridSelection::Step> GridSelection::stepped(
    int delta, bool extend, const QList<QString> &ids, const Readable &readable) const
{
    // Steps count positions among the readable photos only, so an arrow key passes over the
    // unreadable ones.
    QList<QString> listed;
    listed.reserve(ids.size());
    std::copy_if(ids.cbegin(), ids.cend(), std::back_inserter(listed), readable);
    if (listed.isEmpty())
        return std::nullopt;

    // The step starts from the cursor, else from the anchor, else from the first marked photo in
    // the list.
    std::optional<QString> current = cursor ? cursor : anchor;
    if (!current)
        current = firstMarked(listed, marked);
    const qsizetype at = current ? listed.indexOf(*current) : -1;
    const qsizetype last = listed.size() - 1;
    // A step stops at the ends: from index 8 of 10 photos, a delta of 4 lands on 9. With no listed
    // starting point, a positive delta begins at the first photo and any other at the last.
    const qsizetype index = at >= 0 ? std::clamp<qsizetype>(at + delta, 0, last) : (delta <= 0 ? last : 0);
    const QString &target = listed[index];

    GridSelection next = *this;
    if (extend) {
        // Extending marks exactly the range from the anchor to the target, so stepping back
        // shrinks it: with anchor b and cursor d, a delta of -1 leaves b and c marked.
        next.anchor = anchor ? anchor : current ? current : target;
        const qsizetype from = listed.indexOf(*next.anchor);
        if (from >= 0)
            next.marked = span(listed, from, index, readable);
        else
            next.marked.insert(target);
    } else {
        next.marked = { target };
        next.anchor = target;
    }
    next.cursor = target;
    return Step { std::move(next), target };
}

// The cursor is kept even when its photo has left the list; stepped() then starts from an end of
// the list.
GridSelection GridSelection::following(const QList<QString> &ids) const
{
    const QSet<QString> listed(ids.cbegin(), ids.cend());
    GridSelection next = *this;
    next.marked.intersect(listed);
    if (anchor && !listed.contains(*anchor))
        next.anchor.reset();
    return next;
}

GridSelection GridSelection::banded(const QList<QString> &hits, bool adding, const QList<QString> &ids) const
{
    GridSelection next = *this;
    const QSet<QString> hit(hits.cbegin(), hits.cend());
    // `adding` joins the hits to the marks of the selection this is called on; otherwise they
    // replace them.
    next.marked = adding ? marked + hit : hit;
    // The anchor goes to the first marked photo in list order, whatever the order of `hits`, and
    // is unset when nothing is marked; the cursor stays.
    next.anchor = firstMarked(ids, next.marked);
    return next;
}
