#pragma once

#include "delivery/XMPLabelPreset.h"
#include "model/FinderColor.h"
#include "model/GalleryStatus.h"
#include "model/OriginalFile.h"
#include "model/ScanServices.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Hands the photographer's culling result to Adobe Bridge or Lightroom Classic without copying anything:
// for every readable photo of a job, a star rating and a colour label beside the original, as an XMP
// sidecar for RAW files and, when asked, inside the JPEG's own XMP segment. RAW originals are never
// opened for writing; every write goes through InPlaceFile, so a file is at every instant its old or
// its complete new content. A single file's failure is recorded and the run goes on.
namespace Delivery {

// What the photographer chose for a sync.
struct InPlaceXMPOptions {
    XMPLabelPreset labelPreset = XMPLabelPreset::bridgeCN;
    int keepDefaultRating = 1; // stars for a kept photo without any (0: none)
    bool markExcludedReject = false; // an excluded photo without stars gets the reject (-1)
    bool includeReview = false; // a review photo gets its stars (0 too) and, without a colour, blue
    bool includeJPG = false; // JPEG originals are rewritten; otherwise counted as skipped
};

// The rating and colour a sync passes on for one photo. A rating that is none or 0 leaves any written
// rating as it is; so does a colour without a label in the preset.
struct XMPSyncMarks {
    std::optional<int> rating;
    std::optional<FinderColor> color;

    bool operator==(const XMPSyncMarks &) const = default;
};

// The marks for a photo of this gallery status, with the photographer's stars (0 to 5) and colour.
XMPSyncMarks syncMarks(
    GalleryStatus status, int stars, std::optional<FinderColor> color, const InPlaceXMPOptions &options);

struct InPlaceXMPResult {
    int writtenRAWCount = 0; // RAW originals whose sidecar was created or updated
    int writtenJPGCount = 0; // JPEG originals whose XMP segment was rewritten
    int skippedJPGCount = 0; // JPEG originals left alone because JPEG writing was off
    int failedCount = 0;
    QStringList warnings; // "<original path>：<reason>" for the first 20 failures
    // Each rewritten JPEG as it now is on disk (path, new size, new modification date), for the
    // open job's records (withRewrittenFiles).
    QList<OriginalFile> rewritten;

    bool operator==(const InPlaceXMPResult &) const = default;
};

// Called with (done, total, current file name) for every 16th photo, the last one, and at the end
// with (total, total, "已完成").
using SyncProgress = std::function<void(int done, int total, const QString &current)>;

// The whole run over the job's readable photos in capture order. The proposals are the job's stored
// plan, or `propose(job)` when it has none. Sidecars of RAW originals are found with one XMPIndex for
// the run and written back under their own names; a RAW original without one gets "<stem>.xmp". Stops
// before the next photo once `cancelled` answers true, with the counts so far. Per-file failures never
// throw; the caller treats a thrown error (from `propose`) as a failed run.
//
// Thread contract: runs on the calling (background) thread on its own copy of the job; `progress` is
// called on that thread.
InPlaceXMPResult syncXMPInPlace(const WeddingJob &job, const InPlaceXMPOptions &options,
    const SyncProgress &progress, const ScanServices::Propose &propose,
    const std::function<bool()> &cancelled = {});

// The job with the size and modification date of each rewritten file applied to the record that holds
// it (a photo's own file or its RAW + JPEG companion), so that later deliveries and previews see the
// files as they now are. Records of other files are unchanged. Pure.
WeddingJob withRewrittenFiles(WeddingJob job, const QList<OriginalFile> &rewritten);

} // namespace Delivery
