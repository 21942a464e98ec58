#pragma once

#include "delivery/DeliveryAttempt.h"
#include "delivery/OriginalFormat.h"
#include "delivery/XMPLabelPreset.h"
#include "model/Proposal.h"
#include "selection/Propose.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

struct WeddingJob;

namespace Delivery {

// The photographer's choices for one delivery.
struct ExportOptions {
    bool includeReview = false; // the photos waiting for review go along, into "待复核"
    std::optional<QSet<QString>> specificIDs; // exactly these photos, whatever their status
    OriginalFormat format;
    bool copyExistingXMP = false; // a RAW original's sidecar travels with it
    bool writeRatings = false; // stars and colour labels are written as XMP sidecars
    XMPLabelPreset labelPreset = XMPLabelPreset::bridgeCN;
    int keepDefaultRating = 0; // stars written for kept photos that have none; 0 writes none
    bool verifyHashes = true; // SHA-256 of source and copy rather than their byte sizes
    bool keepPartial = true; // go on after a file fails rather than end the run
};

// What the run asks of the rest of the program and of the machine.
struct ExportServices {
    // The proposal of every photo; asked only when the job stores no plan.
    std::function<std::map<QString, Proposal>(const WeddingJob &job)> propose = &Selection::propose;
    // Called from the run's thread with the index of the file about to be copied, the number of files
    // and its source path: for the first and the last file, and otherwise at most every 0.15 s.
    std::function<void(int done, int total, const QString &current)> progress;
    // Asked before each file; true ends the run with the cancellation message.
    std::function<bool()> cancelled;
    // The bytes a folder's volume has free for the user, none when unknown.
    std::function<std::optional<qint64>(const QString &folder)> freeSpace;
    // Seconds on a steady clock, for the pace of progress reports.
    std::function<double()> clock;
};

// statvfs: the blocks available to an unprivileged user times the fragment size.
std::optional<qint64> availableSpace(const QString &folder);

// Delivers a culled project: copies the originals of the kept photos (or of `specificIDs`), and of the
// review photos when asked, into a new folder "照片交付-<yyyyMMdd-HHmmss>-<six hex>" inside `to`, each
// copy verified (delivery/VerifiedCopy.h); carries RAW sidecars along, writes rating sidecars, puts
// colour labels on the copies and closes with "筛选清单.csv" and "本单规则.txt". While a fresh run works
// its folder is named with "-导出中" after it; it takes its final name only after both text files.
//
// Files that fail go into the attempt's `failures` (with `keepPartial` false the first one ends the
// run), labels and sidecars that fail into its `warnings`; the run then still finishes. A run with
// failures can be resumed: `retry` is the earlier attempt, the run works in its folder, copies only the
// failed files (accepting a target that already holds their verified copy) and rewrites both texts.
//
// Whole-run problems throw CullError (the program's messages) or FileSystemError: nothing to deliver,
// over the cap, name conflicts, no file of the format, too little free space, cancellation, folders
// that can't be made or written. A fresh run's folder is then removed, links never followed, except
// after a cancellation, whose message promises that the copies stay: the folder keeps its "-导出中"
// name. A resumed run never removes its folder, and first removes the temporary files an earlier run
// left in it. Originals are only ever read. Folders and files of the delivery are made and written
// through the delivery folder's descriptor, never through a link (delivery/DeliveryFolder.h): a link
// found inside fails that file, or the run when it is one of the top folders.
//
// Thread contract: synchronous, on the caller's thread (a background task); the job is the caller's
// own copy; the services are called on this thread.
Attempt exportReviewed(const WeddingJob &job, const QUrl &to, const ExportOptions &options,
    const std::optional<Attempt> &retry, const ExportServices &services);

} // namespace Delivery
