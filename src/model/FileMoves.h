#pragma once

#include <QString>

// The steps that put a finished file at its name without ever replacing another: a fresh temporary
// name beside it, a move that refuses a taken name, and a flush of the folder's entries. The delivery's
// copies and the publish outputs both take them. A failure throws FileSystemError naming the file by
// its last path component; nothing here follows a symbolic link at the name it moves to.
//
// Thread contract: free functions without shared state, callable from any thread.

// A fresh temporary name in the folder of `target`: "sv-tmp-" and a new upper-case UUID, without an
// extension, so that no listing of pictures or originals ever takes a leftover for one.
QString temporaryPath(const QString &target);

// Gives `from` the name `to` only when nothing is at `to` yet; a taken name fails with EEXIST and
// leaves both as they were. Moves within one file system, files and folders alike.
void moveWithoutReplacing(const QString &from, const QString &to);
// The same for names inside folders the caller holds open (AT_FDCWD: relative to the current folder).
void moveWithoutReplacing(int fromFolder, const QString &from, int toFolder, const QString &to);

// Flushes a folder's entries (renames, new files) to the disk; a file system that can't is no error.
void syncFolder(const QString &folder);
