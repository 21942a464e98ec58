#pragma once

#include <QByteArray>
#include <QString>

// The file steps the delivery takes in a delivery folder, on local paths. A failure throws
// FileSystemError naming the file by its last path component; nothing here ever follows a symbolic
// link at the name it writes, moves or removes.
//
// Thread contract: free functions without shared state, callable from any thread.
namespace Delivery {

// A fresh temporary name in the folder of `target`: "sv-tmp-" and a new upper-case UUID.
QString temporaryPath(const QString &target);

// Gives `from` the name `to` only when nothing is at `to` yet; a taken name fails with EEXIST and
// leaves both as they were. Moves within one file system, files and folders alike.
void moveWithoutReplacing(const QString &from, const QString &to);
// The same for names inside folders the caller holds open (AT_FDCWD: relative to the current folder).
void moveWithoutReplacing(int fromFolder, const QString &from, int toFolder, const QString &to);

// Flushes a folder's entries (renames, new files) to the disk; a file system that can't is no error.
void syncFolder(const QString &folder);

// A whole file's contents.
QByteArray readFile(const QString &path);

// Removes a file or a folder with everything in it, links removed and never followed; failures ignored.
void removeAll(const QString &path);

} // namespace Delivery
