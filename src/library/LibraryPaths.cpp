/*
 * Builds the library's paths by appending fixed names and ids to the root; nothing here touches
 * the disk.
 */
#include "library/LibraryPaths.h"

#include "model/ScanPreview.h"
#include "model/UuidText.h"
#include "model/Workspace.h"

LibraryPaths LibraryPaths::current()
{
    QString root = Workspace::root().toLocalFile();
    // Stops at one character so that a root of "/" survives; "/data//" becomes "/data".
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return LibraryPaths { root };
}

QString LibraryPaths::catalog() const
{
    return root + QStringLiteral("/project-library.json");
}

QString LibraryPaths::lock() const
{
    return root + QStringLiteral("/project-library.lock");
}

QString LibraryPaths::projects() const
{
    return root + QStringLiteral("/Projects");
}

QString LibraryPaths::job(const QUuid &project, const QUuid &generation) const
{
    // The clean-up in LibraryLeftovers.cpp recognises job files by this exact shape, two UUIDs
    // joined by a hyphen and ending in ".json", so both must change together.
    return projects() + QLatin1Char('/') + uuidText(project) + QLatin1Char('-') + uuidText(generation)
        + QStringLiteral(".json");
}

QString LibraryPaths::legacyJob() const
{
    return root + QStringLiteral("/current.json");
}

QString LibraryPaths::projectFolder(const QUuid &project) const
{
    return ScanPreview::folder(root, project);
}

QString LibraryPaths::rescreenBackup(const QUuid &project) const
{
    return projectFolder(project) + QStringLiteral("/before-rescreen.json");
}
