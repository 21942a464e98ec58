#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

struct Photo;

// The grid selection as a value: the marked photos, the anchor where Shift ranges start (also the photo the
// preview and the comparison prefer) and the cursor where arrow steps stand. Every change is a pure
// function of the selection, the gallery's ids in display order and a readable test, so the rules are
// tested as tables; the window applies the result (`GallerySelect`).
//
// Unreadable photos never join a Shift range, a select-all, an arrow step or a band; a single click or a
// Ctrl toggle still marks them. Ctrl stands for the command key, so a Ctrl click toggles; Alt and Meta play
// no part in clicks.
//
// Thread contract: plain values; any thread.
struct GridSelection {
    // Whether a photo id may join ranges, select-all, steps and bands.
    using Readable = std::function<bool(const QString &photoID)>;
    // Readable unless the photo has a record with a read error (an id without a record is readable).
    static Readable readableIn(const QHash<QString, Photo> &photos);

    QSet<QString> marked;
    std::optional<QString> anchor;
    std::optional<QString> cursor;

    bool operator==(const GridSelection &) const = default;

    // A click on `id` with `modifiers`: Shift spans from the anchor (Ctrl adds the span), else Ctrl toggles
    // the photo, else the photo alone is marked.
    GridSelection clicked(const QString &id, const QList<QString> &ids, Qt::KeyboardModifiers modifiers,
        const Readable &readable) const;
    // Every readable photo of the list, the anchor the first and the cursor the last of them.
    static GridSelection all(const QList<QString> &ids, const Readable &readable);

    // An arrow step of `delta` (−1 left, +1 right) along the readable photos, extending the selection from
    // the anchor or replacing it; `target` the photo stepped to (the cursor, and where the grid scrolls).
    struct Step;
    std::optional<Step> stepped(
        int delta, bool extend, const QList<QString> &ids, const Readable &readable) const;

    // The selection after the gallery's list changed to `ids`: marks outside it dropped, an anchor outside
    // it cleared, the cursor kept.
    GridSelection following(const QList<QString> &ids) const;

    // The end of a rubber band over `hits` (readable photos already): they are added when `adding`, else
    // they replace the marks; the anchor is the first marked photo of the list, the cursor stays.
    GridSelection banded(const QList<QString> &hits, bool adding, const QList<QString> &ids) const;
};

struct GridSelection::Step {
    GridSelection selection;
    QString target;
};
