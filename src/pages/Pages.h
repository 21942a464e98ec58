#pragma once

#include "pages/FolderReveal.h"

class MainView;

// Registers the page of every route with the view's work area. `reveal` is what the pages' "show in the
// file manager" controls call.
void installPages(MainView &view, RevealItem reveal = revealInFileManager);
