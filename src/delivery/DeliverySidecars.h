#pragma once

#include "delivery/DeliveryAttempt.h"
#include "delivery/DeliveryPlan.h"

#include <QList>
#include <QString>

#include <map>

namespace Delivery {

class DeliveryFolder;
class XMPIndex;

// What writing a delivery's rating sidecars reads.
struct SidecarRun {
    const WeddingJob &job;
    const std::map<QString, Proposal> &plan;
    const ExportOptions &options;
    const QString &root; // the project folder
    const DeliveryFolder &working; // the delivery folder, open
    const QList<CopyEntry> &entries; // every planned file of the run
    XMPIndex &sidecars;
};

// Writes one XMP sidecar with the photo's stars and colour label for each group of delivered photo
// files that share a destination stem (a RAW and its JPEG), beside the copies, in the options' label
// vocabulary. Stars are the photo's own, else the default rating for a kept photo; a group with neither
// stars nor colour, or with nothing copied, gets none. An existing sidecar of the original is carried
// into the delivery first and then updated, and its copy's verified hash is dropped from the attempt.
// Problems never end the run: each becomes the warning "<photo id> · XMP", and a group of several
// photos or several RAW files gets "同名照片的 XMP 无法唯一区分". Returns how many sidecars were written.
int writeRatingSidecars(const SidecarRun &run, Attempt &attempt);

} // namespace Delivery
