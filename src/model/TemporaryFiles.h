#pragma once

#include <QString>

#include <ctime>

// The temporary files of this program, and the removal of those a process that ended midway left.
//
// A file the program replaces is first written under a temporary name and renamed into place; the
// writer removes the temporary file on every way out but one: a process killed midway (or a power loss)
// leaves it. Two exact name patterns, the UUID always upper-case:
//   "<name>.tmp-<UUID>"  beside the file it replaces, in the data root (the library's files);
//   "sv-tmp-<UUID>"      in the photographer's folders (in-place metadata writes) and in deliveries.
//
// A leftover is an entry with one of these names that is a regular file (a link is never followed nor
// removed) and whose status last changed before the start of the current run. The program runs once per
// data root and every writer of a run removes its own temporary files, so such a file belongs to a
// writer that is gone; anything younger may belong to a writer at work and is kept, and anything not
// matching the pattern exactly ("x.tmp-notes", another program's temporary file) is never ours.
//
// Thread contract: pure name functions; `runStart` is fixed before `main` runs; `removeIfLeftover` works
// on a folder descriptor the caller owns.
namespace TemporaryFiles {

// `target` (a file name or a path) followed by ".tmp-" and a new UUID: a name beside it in its folder.
QString besideName(const QString &target);
// "sv-tmp-<UUID>" with a new UUID. It has no extension, so no listing of pictures takes it for one.
QString folderName();

// The two patterns, to recognise a name by.
enum class Pattern {
    beside, // "<name>.tmp-<UUID>"
    folder, // "sv-tmp-<UUID>"
};
bool matches(Pattern pattern, const QString &name);

// When this run started, on the clock the file system stamps files with (the coarse real-time clock):
// every file this run creates or changes gets a status time at or after it.
timespec runStart();
// The time now on that same clock.
timespec clockNow();

// Whether the entry `name` of the folder open as `folder` is a regular file whose status last changed
// strictly before `before`. Never follows a link.
bool isOlder(int folder, const QString &name, const timespec &before);
// Whether the status of what `fd` has open last changed strictly before `before`.
bool changedBefore(int fd, const timespec &before);

// Removes the entry `name` of the folder open as `folder` when it matches `pattern` (the one the
// writers of that place use) and `isOlder` holds. Returns whether it was removed; a failure leaves it
// for a later run.
bool removeIfLeftover(int folder, const QString &name, Pattern pattern, const timespec &before = runStart());

} // namespace TemporaryFiles
