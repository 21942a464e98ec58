/*
 * Sweeps the data root for files and folders that an ended run left behind, judging each by its
 * name, its age and the catalog. removeLeftoversOfEndedRuns limits the sweep to once per root and
 * passes the start of this run as the age limit, so that what this run writes is kept.
 * removeLeftovers then works through the root, the project folders in it and finally the stored
 * job files. Entries are reached through open folder descriptors and O_NOFOLLOW, which keeps the
 * sweep from being led elsewhere by a link below the root.
 */
#include "library/LibraryLeftovers.h"

#include "library/LibraryCatalog.h"
#include "library/LibraryFiles.h"
#include "library/LibraryPaths.h"
#include "model/FileDescriptor.h"
#include "model/FolderEntries.h"
#include "model/TemporaryFiles.h"
#include "model/UuidText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace ProjectLibrary {

namespace {

using TemporaryFiles::Pattern;

// Upper case only, matching the ids in the library's file names; a folder with a lower-case UUID
// name is therefore left alone.
const QString uuid = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

bool isProjectFolderName(const QString &name)
{
    static const QRegularExpression pattern(u'^' + uuid + u'$');
    return pattern.match(name).hasMatch();
}

bool isJobFileName(const QString &name)
{
    static const QRegularExpression pattern(u'^' + uuid + u'-' + uuid + QStringLiteral("\\.json$"));
    return pattern.match(name).hasMatch();
}

int openFolder(int parent, const QString &name)
{
    // With O_NOFOLLOW and O_DIRECTORY together, a link or a plain file gives -1, which the callers
    // take as nothing to tidy.
    return ::openat(
        parent, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void removeTemporaryFiles(int folder, const QStringList &names, const timespec &before)
{
    for (const QString &name : names)
        TemporaryFiles::removeIfLeftover(folder, name, Pattern::beside, before);
}

// The temporary files of a project's own folder, or the whole folder when no project has it.
void tidyProjectFolder(
    int root, const QString &name, const QSet<QString> *projects, const QString &path, const timespec &before)
{
    const FileDescriptor folder(openFolder(root, name));
    if (folder.get() < 0)
        return; // a link, a file, or gone
    // A null set means that there is no catalog, not that there are no projects: the folder is
    // then kept and only its temporary files are considered. An empty set, by contrast, makes
    // every old project folder removable.
    if (projects && !projects->contains(name)) {
        if (TemporaryFiles::changedBefore(folder.get(), before))
            LibraryFiles::remove(path);
        return;
    }
    if (const auto names = folderEntries(folder.get()))
        removeTemporaryFiles(folder.get(), *names, before);
}

} // namespace

void removeLeftovers(const LibraryPaths &paths, const Catalog *catalog, const timespec &before)
{
    const FileDescriptor root(
        ::open(QFile::encodeName(paths.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<QStringList> names = root.get() < 0 ? std::nullopt : folderEntries(root.get());
    if (!names)
        return;

    QSet<QString> projects, jobFiles;
    if (catalog) {
        for (const Entry &entry : catalog->entries) {
            projects.insert(uuidText(entry.summary.id));
            // Only the file name is kept, since it is compared with the bare names listed from the
            // folder below.
            jobFiles.insert(QFileInfo(paths.job(entry.summary.id, entry.generation)).fileName());
        }
    }
    removeTemporaryFiles(root.get(), *names, before);
    for (const QString &name : *names) {
        if (isProjectFolderName(name))
            tidyProjectFolder(
                root.get(), name, catalog ? &projects : nullptr, paths.root + u'/' + name, before);
    }

    const FileDescriptor folder(openFolder(root.get(), QFileInfo(paths.projects()).fileName()));
    const std::optional<QStringList> stored = folder.get() < 0 ? std::nullopt : folderEntries(folder.get());
    if (!stored)
        return;
    removeTemporaryFiles(folder.get(), *stored, before);
    // Without a catalog, jobFiles is empty and every job file would look unreferenced, so the
    // sweep has to stop here.
    if (!catalog)
        return;
    for (const QString &name : *stored) {
        if (isJobFileName(name) && !jobFiles.contains(name)
            && TemporaryFiles::isOlder(folder.get(), name, before))
            ::unlinkat(folder.get(), QFile::encodeName(name).constData(), 0);
    }
}

void removeLeftoversOfEndedRuns(const LibraryPaths &paths, const Catalog *catalog)
{
    // The library lock covers a single data root, so threads working on different roots can meet
    // here; the mutex guards the set they share.
    static std::mutex mutex;
    static QSet<QString> done;
    const std::lock_guard guard(mutex);
    if (done.contains(paths.root))
        return;
    removeLeftovers(paths, catalog, TemporaryFiles::runStart());
    // Marked as done only when a catalog was given: without one, job files and project folders
    // were not judged, so a later call must sweep again.
    if (catalog)
        done.insert(paths.root);
}

} // namespace ProjectLibrary
