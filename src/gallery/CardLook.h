#pragma once

#include "gallery/PhotoCard.h"
#include "imaging/PreviewSource.h"
#include "model/Photo.h"
#include "model/WeddingJob.h"

#include <QString>
#include <QUrl>

#include <optional>

class MainView;

// Where a card's picture comes from: the original (the project's folder and the photo's path) with the
// photo's scan-time preview beside it, its date, size and fingerprint.
PreviewSource cardPreviewSource(
    const WeddingJob &job, const Photo &photo, const std::optional<QUrl> &scanPreview);
// The same for the project folder `root`.
PreviewSource cardPreviewSource(const QUrl &root, const Photo &photo, const std::optional<QUrl> &scanPreview);

// Whether the card asks for a thumbnail at all: a project is open and the photo has no read error.
bool showsThumbnail(const MainView &view, const Photo &photo);

// What the card of `photo` shows now, its picture state aside: name, status (excluded when the workspace
// lists none), selection (never for a photo that can't be shown), burst status in sections, format label.
PhotoCardLook cardLook(const MainView &view, const Photo &photo, bool inBurst);
