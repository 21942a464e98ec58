/*
 * Keeps one copy of a job from before a rescreen and brings it back without losing later edits.
 * Saving writes the whole job to the project's backup file. Restoring reads that file, checks that
 * it still fits the current job, and then lays the current edits over it. The merge works on its
 * own copy and touches no file.
 */
#include "library/ProjectLibrary.h"

#include "library/LibraryDocuments.h"
#include "library/LibraryFiles.h"
#include "library/LibraryPaths.h"
#include "model/CullError.h"

#include <set>

namespace {

std::set<QString> photoIds(const WeddingJob &job)
{
    // As sets, order and repeats don't matter: b, a, a equals a, b.
    std::set<QString> ids;
    for (const Photo &photo : job.photos)
        ids.insert(photo.path);
    return ids;
}

} // namespace

namespace ProjectLibrary {

WeddingJob carryEdits(WeddingJob restored, const WeddingJob &current)
{
    // Whole fields are replaced, not merged: a decision withdrawn since the backup stays
    // withdrawn, because the current value wins even when it is empty.
    restored.decisions = current.decisions;
    restored.deferredReviews = current.deferredReviews;
    restored.explicitSwaps = current.explicitSwaps;
    restored.manualReplacements = current.manualReplacements;
    restored.ratings = current.ratings;
    restored.starredIDs = current.starredIDs;
    restored.finderColors = current.finderColors;
    restored.renamedStems = current.renamedStems;
    restored.manualTopics = current.manualTopics;
    restored.stillOverrides = current.stillOverrides;
    restored.priorityFaceReferences = current.priorityFaceReferences;
    restored.groupPortraitOverrides = current.groupPortraitOverrides;
    restored.projectTitle = current.projectTitle;
    if (current.momentAnchors != restored.momentAnchors) {
        // The stored plan was made under the old anchors: drop it, so that applying the job proposes anew.
        restored.momentAnchors = current.momentAnchors;
        restored.plan.reset();
    }
    // Otherwise the restored job keeps both its own groups and its own flag.
    if (current.manualGroupEdits == true) {
        restored.groups = current.groups;
        restored.manualGroupEdits = true;
    }
    restored.lastDelivery.reset();
    return restored;
}

void saveBeforeRescreen(const WeddingJob &job)
{
    const LibraryPaths paths = LibraryPaths::current();
    const QString file = paths.rescreenBackup(job.id);
    // The project may not have a folder of its own yet, and the file is written inside it.
    LibraryFiles::createFolders(paths.projectFolder(job.id));
    LibraryFiles::writeDurably(file, LibraryDocuments::encode(toJson(job), file));
}

bool hasRescreenBackup(const QUuid &id)
{
    return LibraryFiles::exists(LibraryPaths::current().rescreenBackup(id));
}

WeddingJob previousSelection(const WeddingJob &preservingEditsIn)
{
    const WeddingJob &current = preservingEditsIn;
    const QString file = LibraryPaths::current().rescreenBackup(current.id);
    WeddingJob backup = LibraryDocuments::read(file, readWeddingJob);
    // Compares id and root first; the path sets are built only when both match.
    if (backup.id != current.id || backup.root != current.root || photoIds(backup) != photoIds(current))
        throw CullError(QStringLiteral("原片范围已经变化，无法恢复这份筛选结果。"));
    return carryEdits(std::move(backup), current);
}

} // namespace ProjectLibrary
