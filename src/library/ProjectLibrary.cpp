/*
 * Runs the operations on the on-disk project library that need its lock. Each one resolves the
 * paths afresh, takes the lock for the rest of its body and reads the catalog through one helper,
 * which also tidies up. Jobs are then read from the files the catalog names, and changes go back
 * by rewriting the catalog. Since the lock is a local object, it is released on return and when an
 * error is thrown.
 */
#include "library/ProjectLibrary.h"

#include "library/LibraryFiles.h"
#include "library/LibraryLeftovers.h"
#include "library/LibraryLock.h"
#include "library/LibraryStore.h"
#include "model/CullError.h"

#include <algorithm>
#include <set>

namespace ProjectLibrary {

namespace {

// The catalog, read under the lock; the first operation of a run also removes what ended runs left.
Catalog readTidied(const LibraryPaths &paths, LegacyJob legacy = LegacyJob::required)
{
    Catalog catalog = readCatalog(paths, legacy);
    // Checked after the read; when there still is no catalog file, null is passed instead of an
    // empty catalog.
    removeLeftoversOfEndedRuns(paths, LibraryFiles::exists(paths.catalog()) ? &catalog : nullptr);
    return catalog;
}

} // namespace

QList<ProjectSummary> projects()
{
    const LibraryPaths paths = LibraryPaths::current();
    const LibraryLock lock(paths);
    QList<ProjectSummary> summaries;
    for (const Entry &entry : readTidied(paths).entries)
        summaries.append(entry.summary);
    return summaries;
}

WeddingJob load(const QUuid &id)
{
    const LibraryPaths paths = LibraryPaths::current();
    const LibraryLock lock(paths);
    return readJob(paths, id, readTidied(paths));
}

WeddingJob activate(const QUuid &id)
{
    const LibraryPaths paths = LibraryPaths::current();
    const LibraryLock lock(paths);
    Catalog catalog = readTidied(paths);
    // Read before the catalog is touched, so a job that can't be read leaves the active project as
    // it was.
    WeddingJob job = readJob(paths, id, catalog);
    if (catalog.active != id) {
        catalog.active = id;
        writeCatalog(paths, catalog);
    }
    return job;
}

void deleteProject(const QUuid &id)
{
    const LibraryPaths paths = LibraryPaths::current();
    const LibraryLock lock(paths);
    Catalog catalog = readTidied(paths);
    const auto found = std::find_if(catalog.entries.cbegin(), catalog.entries.cend(),
        [&](const Entry &entry) { return entry.summary.id == id; });
    if (found == catalog.entries.cend())
        return;
    // Taken before the erase, which invalidates `found`.
    const QString jobFile = paths.job(found->summary.id, found->generation);
    catalog.entries.erase(found);
    if (catalog.active == id) {
        // The entry is already gone here: with A, B, C and B active, A takes over; deleting the
        // only project leaves none active.
        catalog.active
            = catalog.entries.isEmpty() ? std::nullopt : std::optional(catalog.entries.first().summary.id);
    }
    writeCatalog(paths, catalog);
    // What follows only tidies up: the catalog no longer names these, so a failure leaves unreferenced
    // files and nothing more.
    LibraryFiles::remove(jobFile);
    LibraryFiles::remove(paths.projectFolder(id));
    if (catalog.entries.isEmpty())
        LibraryFiles::remove(paths.legacyJob());
}

void importProjects(const QList<WeddingJob> &jobs, const std::optional<QUuid> &selecting)
{
    // A set drops repeats: ids A, B, A give two against three jobs, and the batch is refused
    // before the lock is taken.
    std::set<QUuid> ids;
    for (const WeddingJob &job : jobs)
        ids.insert(job.id);
    if (ids.size() != std::size_t(jobs.size()))
        throw CullError(QStringLiteral("同一批项目含有重复编号。"));
    const LibraryPaths paths = LibraryPaths::current();
    const LibraryLock lock(paths);
    store(paths, jobs, selecting, readTidied(paths, LegacyJob::skippedWhenUndecodable));
}

} // namespace ProjectLibrary
