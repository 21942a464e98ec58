#pragma once

#include "library/LibraryCatalog.h"
#include "library/LibraryPaths.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QUuid>

#include <optional>

// The steps of the library operations, each run inside a body that holds the library lock; none of them
// takes the lock. Failures throw CullError; an undecodable file throws JsonError whose message names the
// file.
namespace ProjectLibrary {

enum class LegacyJob {
    required, // an undecodable "current.json" fails the read
    skippedWhenUndecodable, // an undecodable "current.json" reads as an empty library
};

// The catalog on disk. Without "project-library.json" the older single job "current.json", when there
// is one, is migrated: stored as the first and active project of a new catalog (the old file stays and
// is not read again). Without either, an empty catalog; nothing is written.
Catalog readCatalog(const LibraryPaths &paths, LegacyJob legacy = LegacyJob::required);
// Replaces "project-library.json" and makes the replacement durable.
void writeCatalog(const LibraryPaths &paths, const Catalog &catalog);
// The job file of the first entry with the id; CullError "找不到这个项目。" when no entry has it.
WeddingJob readJob(const LibraryPaths &paths, const QUuid &id, const Catalog &catalog);
// Stores each job as a new generation of its project (new projects are appended, stored ones keep their
// place) and returns the new catalog; with a selection, that project becomes the active one. Job files
// are written durably before the catalog names them, and superseded files are removed only after the
// new catalog is in place. A failure before the new catalog is in place removes the files this call
// wrote, leaving the previous catalog and files in force; once it is in place nothing it names is
// removed.
Catalog store(const LibraryPaths &paths, const QList<WeddingJob> &jobs, const std::optional<QUuid> &selection,
    Catalog catalog);

} // namespace ProjectLibrary
