#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// Writing beside and into the photographer's originals (a JPEG's new XMP segment, a RAW file's
// sidecar) so that nothing is ever lost: at every instant the file is exactly its old content or
// exactly its new one.
//
// The new content goes to "sv-tmp-<UUID>" in the file's own folder (created exclusively, never over
// anything), carrying the old file's permission bits and user extended attributes; it is written,
// flushed to the disk, read back and compared, and only then renamed over the file, and the folder is
// flushed. Just before the rename the file is checked to be the very version that was read (same
// inode, size and modification time): a file changed meanwhile is a failure. Any failure removes the
// temporary file and leaves the file as it was. A process killed midway may leave a temporary file,
// which the source listing never takes for a photo (it has no picture extension) and the next sync
// through that folder removes (model/TemporaryFiles.h).
//
// Only regular files are written: a symbolic link, a folder, a file we may not write or one without any
// write permission (locked by its owner) is a failure.
//
// Thread contract: free functions without shared state; each call works on its own paths.
namespace InPlaceFile {

// A file as read before its replacement is built: its content and what identifies that version.
struct Original {
    QByteArray content;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0; // since the Unix epoch
    uint mode = 0; // permission bits
};

// What a write left on disk: the new file's byte size and modification date (seconds since
// 2001-01-01 UTC).
struct Written {
    qint64 size = 0;
    double modified = 0;
};

// Reads the file at `path`. Throws CullError "<name>：不是可写入的普通文件" for a link, a folder or
// anything but a regular file, and FileSystemError (named by the file name) when it can't be opened or
// read or when we may not write it.
Original read(const QString &path);

// Puts `content` in place of the file that `original` was read from. Throws CullError
// "<name>：同步期间文件已被改动，未写入" when the file is no longer that version, FileSystemError for a
// failed step.
Written replace(const QString &path, const Original &original, const QByteArray &content);

// Puts `content` at `path`, where no file is yet; fails as `replace` does, and when a file has appeared
// there meanwhile.
Written create(const QString &path, const QByteArray &content);

// The steps of a write, in order; tests end the process after one to see what it leaves.
enum class Step {
    created, // the empty temporary file exists
    written, // it holds the content, the permission bits and the attributes
    synced, // it is flushed to the disk
    verified, // it was read back and compared
    renamed, // it has replaced the file
    folderSynced, // the folder is flushed
};

// Called after each step with the temporary file's path. Install or remove it only while nothing writes.
using StepHook = std::function<void(Step step, const QString &temporary)>;
void setStepHook(StepHook hook); // an empty hook removes it

} // namespace InPlaceFile
