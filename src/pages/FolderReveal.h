#pragma once

#include <QUrl>

#include <functional>

// Showing a file or folder to the photographer in the desktop's file manager, selected in its parent
// folder. Pages take the action as a value so that tests can record what would be shown.
using RevealItem = std::function<void(const QUrl &item)>;

// Asks the file manager over the session bus (org.freedesktop.FileManager1.ShowItems); when there is no
// bus or the call fails, opens the item itself with the desktop's default handler. Never runs a command
// built from the path. Returns at once; a non-local URL is ignored.
//
// Thread contract: main thread.
void revealInFileManager(const QUrl &item);

// Opens a folder itself in the file manager (org.freedesktop.FileManager1.ShowFolders), with the same
// fallback; what `RevealItem` values that open a folder default to.
void openInFileManager(const QUrl &folder);
