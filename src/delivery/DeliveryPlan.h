#pragma once

#include "delivery/ExportRun.h"
#include "model/OriginalFile.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace Delivery {

class XMPIndex;

// The photos of a delivery: the plan they were judged by and the two lists, in capture order.
struct DeliveryChoice {
    std::map<QString, Proposal> plan;
    QList<QString> kept;
    QList<QString> review;
};

// One file to deliver: an original of a photo, or a sidecar that travels with a RAW (no photo id).
struct CopyEntry {
    std::optional<QString> photoID;
    OriginalFile file; // as recorded at scan time; a sidecar as found
    QString destination; // relative to the delivery folder, subfolder first

    bool operator==(const CopyEntry &) const = default;
};

struct CopyPlan {
    QList<CopyEntry> entries; // kept photos first, then review photos, each photo's files in order
    std::map<QString, QString> exportPaths; // original's source path -> destination (never a sidecar)
};

// The plan (stored, else proposed) and the lists of photos to deliver. Throws CullError
// "当前没有可导出的照片。" for none, and the cap's message when the kept photos exceed a delivery cap
// (not checked for a given selection). Touches no file.
DeliveryChoice choosePhotos(
    const WeddingJob &job, const ExportOptions &options, const ExportServices &services);

// The files to deliver with their destinations under `keptFolder` ("已筛选" or "所选照片") and "待复核".
// Throws CullError for a photo missing or unreadable, an invalid new name, two destinations or sidecar
// names that are one after canonical composition and lower-casing, an ambiguous sidecar, and a plan
// without any file of the format; FileSystemError when a folder can't be listed for sidecars.
CopyPlan planCopies(const WeddingJob &job, const DeliveryChoice &choice, const ExportOptions &options,
    const QString &keptFolder, XMPIndex &sidecars);

// The form in which two names count as one: canonical composition, lower case.
QString nameKey(const QString &name);

// Where the ".xmp" sidecar of a RAW delivered to `destination` goes: beside it, under its stem.
QString sidecarDestination(const QString &destination);

} // namespace Delivery
