/*
 * Puts ratings and colour labels into XMP sidecars in the delivery folder, relying on the copies
 * already recorded in the attempt. writeRatingSidecars gathers originals whose destinations share
 * a stem, since these share one sidecar, and writeGroup writes at most one sidecar name for each
 * group. A file failure in a group becomes a warning in the attempt, which is also where a later
 * success removes it.
 */
#include "delivery/DeliverySidecars.h"

#include "delivery/DeliveryFiles.h"
#include "delivery/DeliveryFolder.h"
#include "delivery/ExportXMP.h"
#include "delivery/FileFailure.h"
#include "delivery/XMPIndex.h"
#include "imaging/RawPhotos.h"
#include "model/FilePath.h"
#include "model/PhotoStatus.h"
#include "model/WeddingJob.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace Delivery {

namespace {

std::optional<int> ratingToWrite(const SidecarRun &run, const QString &id)
{
    if (const int stars = rating(run.job, id))
        return stars;
    // With a default of 3, an unrated photo with status keep gets 3 stars, while an unrated one
    // for review gets none.
    if (run.options.keepDefaultRating > 0 && galleryStatus(run.job, id, run.plan) == GalleryStatus::keep)
        return run.options.keepDefaultRating;
    return std::nullopt;
}

// Writes the sidecar of one group; returns whether one was written.
bool writeGroup(const SidecarRun &run, const QList<const CopyEntry *> &group, Attempt &attempt)
{
    const QString id = *group.first()->photoID;
    bool delivered = false;
    QSet<QString> ids;
    const CopyEntry *raw = nullptr;
    int raws = 0;
    for (const CopyEntry *entry : group) {
        // One copied file is enough, including one recorded by an earlier run.
        delivered = delivered || attempt.hashes.count(entry->file.path);
        ids.insert(*entry->photoID);
        if (RawPhotos::isRaw(entry->file.path)) {
            raw = entry;
            ++raws;
        }
    }
    if (!delivered)
        return false;
    const std::optional<int> stars = ratingToWrite(run, id);
    const std::optional<FinderColor> color = colorOf(run.job, id);
    if (!stars && !color)
        return false;

    const QString key = id + QStringLiteral(" · XMP");
    // A.CR3 and A.JPG of one photo can share a sidecar. Two photos both named A, or A.CR3 beside
    // A.NEF, leave open whose data it holds, so none is written.
    if (ids.size() > 1 || raws > 1) {
        attempt.warnings[key] = QStringLiteral("同名照片的 XMP 无法唯一区分");
        return false;
    }
    const QString destination = group.first()->destination;
    const QString name = FilePath::stem(destination) + QStringLiteral(".xmp");
    const CopyEntry &reference = raw ? *raw : *group.first();
    bool written = false;
    const std::optional<QString> failure = fileFailure([&] {
        const std::optional<OriginalFile> existing = run.sidecars.sidecar(reference.file, run.job.root, !raw);
        const DeliveryFolder folder = run.working.subfolder(FilePath::folder(destination));
        std::optional<QByteArray> contents;
        // The contents come from the project's sidecar, not the delivered one, so a retry does not
        // build on an earlier update.
        if (existing) {
            contents = readFile(QDir(run.root).filePath(existing->path));
            // The unchanged sidecar goes in first, so the delivery still has it if building the
            // updated text fails.
            if (!folder.contains(name))
                folder.writeFile(name, *contents);
        }
        folder.writeFile(name, ExportXMP::updated(contents, stars, color, run.options.labelPreset));
        written = true;
        // The delivered sidecar has been rewritten, so the digest recorded for the plain copy no
        // longer describes it.
        if (existing)
            attempt.hashes.erase(existing->path);
        attempt.warnings.erase(key);
    });
    if (failure)
        attempt.warnings[key] = *failure;
    return written;
}

} // namespace

int writeRatingSidecars(const SidecarRun &run, Attempt &attempt)
{
    QList<QList<const CopyEntry *>> groups;
    QHash<QString, qsizetype> groupOfStem;
    for (const CopyEntry &entry : run.entries) {
        // Entries without a photo id are copied sidecars, which carry no rating of their own.
        if (!entry.photoID)
            continue;
        const QString stem = nameKey(FilePath::withoutExtension(entry.destination));
        const auto found = groupOfStem.constFind(stem);
        if (found == groupOfStem.constEnd()) {
            // Taken before the append, the size is the new group's index: 0 for the first.
            groupOfStem.insert(stem, groups.size());
            groups.append({ &entry });
        } else {
            groups[*found].append(&entry);
        }
    }
    int written = 0;
    for (const QList<const CopyEntry *> &group : groups)
        written += writeGroup(run, group, attempt) ? 1 : 0;
    return written;
}

} // namespace Delivery
