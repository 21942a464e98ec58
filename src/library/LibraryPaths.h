#pragma once

#include <QString>
#include <QUuid>

// Where the project library keeps its files under the data root. Made afresh by every operation from
// `Workspace::root()`, so that a change of LUMARETH_WORKSPACE is followed at once. Ids in names are
// upper-case UUID texts with hyphens.
//
//     project-library.json              the catalog
//     project-library.lock              locked by every operation, never written
//     Projects/<ID>-<GENERATION>.json   one job file per project and generation
//     current.json                      the single job of the library's older form, only read
//     <ID>/                             a project's own folder (scan previews, before-rescreen.json)
struct LibraryPaths {
    QString root; // the data root folder, without a trailing "/"

    static LibraryPaths current();

    QString catalog() const;
    QString lock() const;
    QString projects() const;
    QString job(const QUuid &project, const QUuid &generation) const;
    QString legacyJob() const;
    QString projectFolder(const QUuid &project) const;
    QString rescreenBackup(const QUuid &project) const;
};
