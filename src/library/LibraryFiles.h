#pragma once

#include <QByteArray>
#include <QString>

// The file steps of the project library on local paths. A failure throws CullError with one sentence
// naming the path and the system's reason (model/SystemError.h); every step goes through the step hook
// of library/LibrarySteps.h first.
//
// A replaced file is never written in place: the data goes to a temporary file beside the target, which
// is flushed to the disk (a failed flush fails the write) and then renamed over the target, so that a
// reader sees either the old or the new content, never a part. `syncFolder` then makes the rename itself
// durable. A temporary file left by a failed write is removed at once; one left by an ended process
// ("<name>.tmp-<UUID>") is removed by the first library operation of a later run
// (library/LibraryLeftovers.h).
//
// Thread contract: free functions without shared state, callable from any thread.
namespace LibraryFiles {

// Creates the folder with any missing parents; an existing folder is no error.
void createFolders(const QString &path);
// Whether anything is at the path: a file, a folder, or a link even when it leads nowhere.
bool exists(const QString &path);
// The largest file `read` takes: a catalog or job far beyond any real project (a 5,000-photo job is about
// 10 MB). Anything larger is refused before a byte is read, so that a stray file can't fill the memory.
inline constexpr qint64 largestDocument = qint64(1) << 30;
// A whole file; "<path>：文件大于 1 GB，不是项目库的文件，未读取。" above `largestDocument`.
QByteArray read(const QString &path);
// Writes the data to a temporary file, flushes it and renames it over `path`.
void replace(const QString &path, const QByteArray &data);
// Flushes a folder's entries (its renames and removals) to the disk.
void syncFolder(const QString &path);
// `replace`, then `syncFolder` of the file's folder.
void writeDurably(const QString &path, const QByteArray &data);
// Removes a file, or a folder with everything in it; symbolic links are removed, never followed. Returns
// whether it succeeded; a missing path counts as a failure.
bool remove(const QString &path);

} // namespace LibraryFiles
