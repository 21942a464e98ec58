/*
 * Reads the catalog and job files and stores new versions of them so that an interruption leaves a
 * usable library. store gives each job a fresh generation and thus a new file name, replaces the
 * catalog to point at the new files, and only then deletes the old ones. readCatalog sends an
 * older single job through the same path, so migration has the same guarantees. The catalog
 * travels by value, which leaves the caller's copy unchanged when a store fails.
 */
#include "library/LibraryStore.h"

#include "library/LibraryDocuments.h"
#include "library/LibraryFiles.h"
#include "model/CullError.h"

#include <algorithm>

namespace ProjectLibrary {

namespace {

QString jobFile(const LibraryPaths &paths, const Entry &entry)
{
    return paths.job(entry.summary.id, entry.generation);
}

const Entry *findEntry(const Catalog &catalog, const QUuid &id)
{
    const auto found = std::find_if(catalog.entries.cbegin(), catalog.entries.cend(),
        [&](const Entry &entry) { return entry.summary.id == id; });
    return found == catalog.entries.cend() ? nullptr : &*found;
}

// Replaces the catalog file; the folder is made durable separately, so that a store knows whether the
// new catalog was already in place when something failed.
void replaceCatalog(const LibraryPaths &paths, const Catalog &catalog)
{
    LibraryFiles::replace(paths.catalog(), LibraryDocuments::encode(toJson(catalog), paths.catalog()));
}

} // namespace

Catalog readCatalog(const LibraryPaths &paths, LegacyJob legacy)
{
    // The catalog file wins whenever it exists: an undecodable one throws here and never falls
    // back to the older job, which would hide the projects it lists.
    if (LibraryFiles::exists(paths.catalog()))
        return LibraryDocuments::read(paths.catalog(), readCatalogDocument);
    if (!LibraryFiles::exists(paths.legacyJob()))
        return Catalog {};
    WeddingJob job;
    try {
        job = LibraryDocuments::read(paths.legacyJob(), readWeddingJob);
    } catch (const JsonError &) {
        if (legacy == LegacyJob::skippedWhenUndecodable)
            return Catalog {};
        throw;
    }
    // Copied out first, because the next line moves the job away while also needing its id.
    const QUuid id = job.id;
    return store(paths, { std::move(job) }, id, Catalog {});
}

void writeCatalog(const LibraryPaths &paths, const Catalog &catalog)
{
    replaceCatalog(paths, catalog);
    LibraryFiles::syncFolder(paths.root);
}

WeddingJob readJob(const LibraryPaths &paths, const QUuid &id, const Catalog &catalog)
{
    const Entry *entry = findEntry(catalog, id);
    if (!entry)
        throw CullError(QStringLiteral("找不到这个项目。"));
    return LibraryDocuments::read(jobFile(paths, *entry), readWeddingJob);
}

Catalog store(const LibraryPaths &paths, const QList<WeddingJob> &jobs, const std::optional<QUuid> &selection,
    Catalog catalog)
{
    if (jobs.isEmpty() && !selection)
        return catalog;
    // Checked before anything is written, so an unknown selection fails without a trace. A project
    // that arrives in this same call counts as known.
    if (selection) {
        const bool known = findEntry(catalog, *selection)
            || std::any_of(
                jobs.cbegin(), jobs.cend(), [&](const WeddingJob &job) { return job.id == *selection; });
        if (!known)
            throw CullError(QStringLiteral("找不到要打开的项目。"));
        catalog.active = selection;
    }
    LibraryFiles::createFolders(paths.projects());

    QList<QString> written;
    QList<QString> superseded;
    bool catalogReplaced = false;
    try {
        for (const WeddingJob &job : jobs) {
            // The new generation gives the file a name of its own, so the file that the catalog on
            // disk still names stays intact until the catalog is replaced.
            const Entry entry { .summary = ProjectSummary::of(job), .generation = QUuid::createUuid() };
            const QString file = jobFile(paths, entry);
            const QByteArray data = LibraryDocuments::encode(toJson(job), file);
            LibraryFiles::replace(file, data);
            // Recorded before the folder is flushed, so that a failed flush still gets the file
            // removed. A failed replace needs no record, as it cleans up its own temporary file.
            written.append(file);
            LibraryFiles::syncFolder(paths.projects());
            const auto same = std::find_if(catalog.entries.begin(), catalog.entries.end(),
                [&](const Entry &stored) { return stored.summary.id == job.id; });
            // This also covers the same id twice in one call: the second job finds the first one's
            // entry, takes its place and marks its file as superseded, leaving one entry.
            if (same != catalog.entries.end()) {
                superseded.append(jobFile(paths, *same));
                *same = entry;
            } else {
                catalog.entries.append(entry);
            }
        }
        replaceCatalog(paths, catalog);
        // Set between the rename and the folder flush: if only the flush fails, the catalog in
        // place already names the new files, and removing them would break it.
        catalogReplaced = true;
        LibraryFiles::syncFolder(paths.root);
    } catch (...) {
        // Once the new catalog is in place it names the new files, and the old catalog may still be what
        // the disk holds after a power loss: then nothing is removed and the error still goes up.
        if (!catalogReplaced) {
            for (const QString &file : written)
                LibraryFiles::remove(file);
        }
        throw;
    }
    // Failed removals are ignored, since the store has already succeeded; no entry names these
    // files any more, and a later run's clean-up can take them.
    for (const QString &file : superseded)
        LibraryFiles::remove(file);
    return catalog;
}

} // namespace ProjectLibrary
