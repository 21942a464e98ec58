#pragma once

#include "model/GalleryStatus.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class MainView;

// Photo cards dropped on a status button of the review sidebar.

// The photos a drop of `items` (`PhotoDrag::items`) on the button of `status` acts on: the readable
// photos of the open job that the items name. Empty when the button refuses the drop: without a job, on
// the buttons that are no decision (all, burst, similar), and when no item names such a photo.
QSet<QString> statusDropPhotos(GalleryStatus status, const std::optional<WeddingJob> &job,
    const QHash<QString, Photo> &photos, const QStringList &items);

// Applies an accepted drop: keep, exclude and review decide the photos (`MainView::change`); starred
// gives one star to those without a rating, leaving rated ones as they are.
void applyStatusDrop(MainView &view, GalleryStatus status, const QSet<QString> &photos);
