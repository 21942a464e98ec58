#pragma once

#include "shell/RevealItem.h"

#include <QString>
#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

// The desktop's ways of showing a file or folder, apart so that tests stand in for them (no test starts a
// file manager).
struct FileManagerDesktop {
    using Answer = std::function<void(bool shown)>;

    // Asks the file manager on the session bus (org.freedesktop.FileManager1) to run `method`
    // ("ShowItems", "ShowFolders") on the item; answers false at once without a bus, and later, once the
    // bus has answered, whether the call went through.
    std::function<void(const QString &method, const QUrl &item, Answer answer)> ask;
    // Opens the item with the desktop's default handler; false when the desktop has none.
    std::function<bool(const QUrl &item)> open;
    // Tells the photographer that nothing could show the item.
    std::function<void(const QUrl &item)> unavailable;

    // This desktop: the session bus, Qt's desktop services and `showFileManagerMissing`.
    static FileManagerDesktop system();
};

// The program's `RevealItem`s: show an item selected in its folder ("ShowItems"), or open a folder itself
// ("ShowFolders"). Without a file manager on the bus, or when it fails, the item is opened with the
// desktop's default handler; when that fails too, the desktop's `unavailable` says so. Never runs a
// command built from the path. Returns at once; a non-local URL is ignored.
//
// Thread contract: main thread.
RevealItem fileManagerReveal(FileManagerDesktop desktop = FileManagerDesktop::system());
RevealItem fileManagerFolderOpener(FileManagerDesktop desktop = FileManagerDesktop::system());

// The two on this desktop: what views that show a file or open a folder take by default.
void revealInFileManager(const QUrl &item);
void openInFileManager(const QUrl &folder);

// The alert that nothing could show `item`: "操作提示", why, and the item's place on the disk to open
// by hand (as plain text the photographer can select), with "知道了".
QMessageBox *fileManagerMissingAlert(const QUrl &item);

// Opens that alert over the window the photographer works in (its active sheet or window), as a
// window-modal sheet placed as every sheet; over nothing when no window of the program is active.
void showFileManagerMissing(const QUrl &item);
