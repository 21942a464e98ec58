/*
 * Turns a photo and the current workspace and window state into what its card shows and where its
 * thumbnail is loaded from. showsThumbnail is the common gate: it decides both the picture state
 * and whether a mark is visible.
 */
#include "gallery/CardLook.h"

#include "model/PhotoOriginals.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QDir>

PreviewSource cardPreviewSource(
    const WeddingJob &job, const Photo &photo, const std::optional<QUrl> &scanPreview)
{
    // Only the job's root is needed, so both overloads build the same source.
    return cardPreviewSource(job.root, photo, scanPreview);
}

PreviewSource cardPreviewSource(const QUrl &root, const Photo &photo, const std::optional<QUrl> &scanPreview)
{
    return PreviewSource {
        .original = QDir(root.toLocalFile()).filePath(photo.path),
        .scanned = scanPreview ? std::optional(scanPreview->toLocalFile()) : std::nullopt,
        .modified = photo.modified,
        .bytes = photo.size,
        .fingerprint = photo.fingerprint,
    };
}

bool showsThumbnail(const MainView &view, const Photo &photo)
{
    return view.desk().job() && !photo.error;
}

PhotoCardLook cardLook(const MainView &view, const Photo &photo, bool inBurst)
{
    const Desk &desk = view.desk();
    const bool interactive = showsThumbnail(view, photo);
    PhotoCardLook look;
    look.name = desk.displayName(photo);
    look.status = desk.statusByID.value(photo.path, GalleryStatus::exclude);
    // A marked photo that has a read error stays marked in the window; its card just doesn't show
    // it.
    look.selected = interactive && view.marked().contains(photo.path);
    if (inBurst)
        look.burstStatus = look.status;
    look.formatLabel = formatLabel(photo);
    look.unreadable = photo.error.has_value();
    // Waiting is only the starting state for a card that wants a thumbnail; no image is looked up
    // here.
    look.picture = interactive ? PhotoCardLook::Picture::waiting : PhotoCardLook::Picture::placeholder;
    return look;
}
