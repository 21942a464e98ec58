#pragma once

#include <QByteArray>
#include <QString>

// The file steps the delivery takes in a delivery folder, on local paths (the temporary name, the
// no-replace move and the folder flush it shares are in model/FileMoves.h). A failure throws
// FileSystemError naming the file by its last path component; nothing here ever follows a symbolic
// link at the name it writes, moves or removes.
//
// Thread contract: free functions without shared state, callable from any thread.
namespace Delivery {

// Replaces (or creates) the file at `path` with `data`: a temporary file beside it is written, flushed
// and renamed over the name, so that the name holds the old or the new content, never a part. A link
// at the name is replaced, not followed.
void writeAtomically(const QString &path, const QByteArray &data);

// A whole file's contents.
QByteArray readFile(const QString &path);

// Whether anything is at the path: a file, a folder, or a link even when it leads nowhere.
bool pathExists(const QString &path);

// Creates the folder with any missing parents; existing folders are accepted.
void createFolders(const QString &path);

// Removes a file or a folder with everything in it, links removed and never followed; failures ignored.
void removeAll(const QString &path);

} // namespace Delivery
