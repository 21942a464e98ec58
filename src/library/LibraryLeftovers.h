#pragma once

#include <ctime>

struct LibraryPaths;

// What an ended run left in the data root, and its removal. A store interrupted at the wrong moment
// leaves a temporary file of a replaced file, a job file the catalog never came to name or had stopped
// naming, and a deletion interrupted after its catalog write leaves the project's folder; nothing ever
// reads them again.
//
// Thread contract: call only inside a library operation, under the library lock.
namespace ProjectLibrary {

struct Catalog;

// Removes what is older than `before` (its status last changed before it; TemporaryFiles::isOlder) and
// recognisably the library's own: temporary files "<name>.tmp-<UUID>" in the data root, in "Projects"
// and in the folder of each project the catalog names; and, only when `catalog` is what the catalog file
// holds, job files "<ID>-<GENERATION>.json" in "Projects" that it does not name and project folders
// (named by an upper-case project id) whose id is in none of its entries. Without a catalog file nothing
// tells an unreferenced job file from one whose catalog was lost, so those stay. Links are never
// followed; "current.json", the catalog, the lock and every other name are never touched; failures are
// ignored (what stays is tried again in a later run).
void removeLeftovers(const LibraryPaths &paths, const Catalog *catalog, const timespec &before);

// `removeLeftovers` as of the start of this run, once per data root and run: at the first operation
// that finds a catalog file (before that, only the temporary files, at each operation).
void removeLeftoversOfEndedRuns(const LibraryPaths &paths, const Catalog *catalog);

} // namespace ProjectLibrary
