#pragma once

#include "gallery/MenuEntry.h"
#include "model/GalleryStatus.h"
#include "model/ManualChoice.h"
#include "model/Photo.h"
#include "model/PhotoGroup.h"
#include "shell/RevealItem.h"

#include <QList>
#include <QString>

#include <optional>

class MainView;

// The two menus of a photo card, built from the window's and the workspace's state of the moment they
// open; every item ends in a workspace edit, a shared review action or a presentation field of the window.
//
// Thread contract: main thread; the entries refer to `view`, which must outlive them.
namespace CardMenus {

// The card's context menu. It acts on the marked photos the grid shows (`galleryIDs`) when the card is
// marked, else on the photo alone. An unreadable photo offers only to show its original in the file
// manager (`reveal`, with the project's folder and the photo's path); with no project open it is empty.
QList<MenuEntry> photoContext(
    MainView &view, const Photo &photo, const QList<QString> &galleryIDs, const RevealItem &reveal);

// The "more" menu of a card in a burst or similar-frame section (`group`, the section's group when it
// has one): every item acts on this photo alone, whatever is marked.
QList<MenuEntry> burstPhotoMenu(MainView &view, const Photo &photo, const std::optional<PhotoGroup> &group,
    GalleryStatus status, std::optional<ManualChoice> decision);

} // namespace CardMenus
