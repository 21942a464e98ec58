#pragma once

#include "grouping/PhotoComparison.h"
#include "model/ManualChoice.h"
#include "model/Photo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The decisions behind the review actions that the gallery, the photo cards, the sidebar and the sheets
// share (`MainView::change`, `openComparison`, `previewSelection`): pure functions of the gallery's ids in
// display order, the grid selection (`marked` and its anchor) and the open job's photo records.
//
// A photo is readable when `photos` holds it without a read error.
namespace ReviewActions {

// The notice after a batch decision: "已批量保留 3 张 · 按 Ctrl+Z 可撤销", counting every id passed.
QString batchNotice(ManualChoice choice, qsizetype count);

// The comparison to open from `context` (the photo whose menu asked; none for the selection). An
// unselected context is compared alone, when readable; otherwise the selection's readable photos in
// gallery order, the anchor as the reference when it is among them, else the first. None when no photo
// qualifies.
std::optional<PhotoComparison> comparison(const std::optional<QString> &context,
    const QList<QString> &galleryIDs, const QSet<QString> &marked, const std::optional<QString> &anchor,
    const QHash<QString, Photo> &photos);

// The photo the large preview opens on: the selected anchor, else the first selected photo in gallery
// order. A photo with a read error is never offered; an id without a record is.
std::optional<QString> previewPhoto(const QList<QString> &galleryIDs, const QSet<QString> &marked,
    const std::optional<QString> &anchor, const QHash<QString, Photo> &photos);

} // namespace ReviewActions
