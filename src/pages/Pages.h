#pragma once

#include "gallery/GalleryPane.h"
#include "shell/FolderReveal.h"
#include "pages/PublishStudioCard.h"
#include "pages/ReviewPage.h"

class MainView;

// Registers the page of every route with the view's work area. `reveal` is what the pages' "show in the
// file manager" controls call; `gallery` makes the review page's gallery pane; `studio` makes the
// publishing studio the start page's card opens. Also registers the sheets the gallery opens: the rename
// sheet and the topic editor.
void installPages(MainView &view, RevealItem reveal = revealInFileManager,
    GalleryPaneFactory gallery = makeGalleryPane, PublishStudioFactory studio = {});
