#pragma once

#include <QList>
#include <QString>

#include <functional>

class Desk;

// One gallery filter in force, as the gallery pane shows it above the grid: `id` names the filter (unique
// within a list), `title` is what the chip reads, and `remove` clears that one filter on the workspace.
struct GalleryFilterChip {
    QString id;
    QString title;
    std::function<void()> remove;
};

// The chips of the twelve gallery filters in force, in this order, none for a filter at its cleared
// value: "topic" (the topic's text), "direction", "ratio", "imageColor" (their display texts), "format"
// (the bare key, "CR3"), "issue" (the title), "label" (the colour's name), "rating" ("3 星及以上",
// from 1 star), "look" (the look folder's last component), "person", "coverage" ("限定照片范围", an empty
// range too) and "search" (the query as typed, spaces and all). The status, the review tier and hiding
// deferred reviews get none.
//
// The person chip reads "人物待确认" while the photos of no person are shown, else the name of the open
// job's first people group with the filtered id; a filtered id that names no group gives no chip. Its
// removal clears both people filters; every other removal clears its own filter only.
//
// Read afresh whenever the filters change: a chip keeps no state, and its removal acts on `desk` as it is
// when called (nothing once the controller is gone).
//
// Thread contract: main thread, as `Desk`.
QList<GalleryFilterChip> galleryFilterChips(Desk &desk);
