#pragma once

#include "pages/FolderReveal.h"

class MainView;

// Registers the content of the review sheets with the view's work area (`WorkArea::setSheetFactory`) and
// its sheet host (`SheetHost::setZoomFactory`, ...); a sheet with no content registered yet opens empty,
// named after it. `reveal` is what the sheets' "show in the file manager" controls call.
void installSheets(MainView &view, RevealItem reveal = revealInFileManager);
