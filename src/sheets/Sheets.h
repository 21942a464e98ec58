#pragma once

#include "shell/FolderReveal.h"

class MainView;

// Registers the content of the review sheets with the view's work area (`WorkArea::setSheetFactory`) and
// its sheet host (`SheetHost::setZoomFactory`, ...); a sheet with no content registered yet opens as an
// unfinished sheet named after it (its title, "此功能尚未完成" and "关闭"). `reveal` is what the sheets'
// "show in the file manager" controls call.
void installSheets(MainView &view, RevealItem reveal = revealInFileManager);
