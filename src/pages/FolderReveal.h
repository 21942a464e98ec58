#pragma once

#include "shell/RevealItem.h"

#include <QUrl>

// The program's `RevealItem`: asks the file manager over the session bus
// (org.freedesktop.FileManager1.ShowItems); when there is no bus or the call fails, opens the item itself
// with the desktop's default handler. Never runs a command built from the path. Returns at once; a
// non-local URL is ignored.
//
// Thread contract: main thread.
void revealInFileManager(const QUrl &item);

// Opens a folder itself in the file manager (org.freedesktop.FileManager1.ShowFolders), with the same
// fallback; what `RevealItem` values that open a folder default to.
void openInFileManager(const QUrl &folder);
