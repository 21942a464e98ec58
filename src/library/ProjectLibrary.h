#pragma once

#include "library/ProjectSummary.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QUuid>

#include <optional>

// Every project of the workspace, on disk under the data root (`Workspace::root()`, recomputed at every
// call): the catalog "project-library.json" listing the projects in library order with the active one,
// one job file per project under "Projects" replaced by a new generation at every store, the lock file
// "project-library.lock", and the older single job "current.json", migrated into a new catalog whenever
// the catalog is missing. Nothing is kept in memory: each operation reads what it needs from the disk.
//
// Interruption: a job file is complete and durable on the disk before the catalog first names it, and a
// superseded one is removed only after the catalog stopped naming it. A process ended at any point
// leaves a catalog whose every entry names a complete job file, each project old or new; at worst
// unreferenced files remain, which the first operation of the next run removes (LibraryLeftovers.h).
//
// Failures throw CullError with a finished sentence: the library's own texts below, file-system failures
// naming the file and the system's reason, and decoding failures (JsonError) naming the file. A catalog
// that can't be decoded fails every operation and is never overwritten; a job file that can't be
// decoded fails only the operations that read that job.
//
// Thread contract: any thread or process may call any operation at any time. The first five each take
// the library lock for their whole body and block the calling thread until they have it; asking for the
// lock again on a thread that holds it fails at once. The three rescreen-backup operations take no lock
// and are meant for the main thread.
namespace ProjectLibrary {

// The rows of all projects, in library order.
QList<ProjectSummary> projects();
// A project's job; writes nothing. "找不到这个项目。" for an id without an entry.
WeddingJob load(const QUuid &id);
// A project's job, recording the project as the active one (written only when it changes).
// "找不到这个项目。" for an id without an entry.
WeddingJob activate(const QUuid &id);
// Removes the project from the catalog, then its job file, its own folder under the data root with
// everything in it (links are removed, not followed) and, when no project remains, "current.json".
// When the active project goes, the first remaining one becomes active. An unknown id does nothing.
void deleteProject(const QUuid &id);
// Stores each job as the new generation of its project, appending projects that are new; a stored
// project keeps its place and gets a fresh row. With a selection, that project (one of the jobs or an
// existing entry, else "找不到要打开的项目。") becomes the active one. A batch holding one id twice fails
// with "同一批项目含有重复编号。" before anything is read or written. A failure leaves the previous
// catalog and job files in force and removes the files the call had written.
void importProjects(const QList<WeddingJob> &jobs, const std::optional<QUuid> &selecting = std::nullopt);

// The whole job as it is before a rescreen result is applied, written durably to "before-rescreen.json"
// in the project's folder, replacing the previous backup (kept unchanged when the write fails).
void saveBeforeRescreen(const WeddingJob &job);
// Whether anything is at the project's backup path; the file is not read.
bool hasRescreenBackup(const QUuid &id);
// The job from the backup, carrying the photographer's edits made since from the current job: the
// decisions, review marks, swaps and replacements, ratings, stars and colour labels, renames, manual
// topics and still overrides, priority faces, group-portrait limits and the title; the current moment
// anchors when they changed (the stored plan then goes, so that a new proposal is computed); the
// current groups after manual group edits. The last delivery is forgotten. Refused with
// "原片范围已经变化，无法恢复这份筛选结果。" unless the backup has the same id, root and set of photos (in
// any order). Writes nothing.
WeddingJob previousSelection(const WeddingJob &preservingEditsIn);
// `job` (an earlier or a recomputed state of a project) with the photographer's edits taken over from
// `current`, as the restore above takes them over; the last delivery is forgotten. Pure.
WeddingJob carryEdits(WeddingJob job, const WeddingJob &current);

} // namespace ProjectLibrary
