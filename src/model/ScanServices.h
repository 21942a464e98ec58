#pragma once

#include "model/InputPhoto.h"
#include "model/PeopleGroup.h"
#include "model/Photo.h"
#include "model/PhotoGroup.h"
#include "model/Proposal.h"
#include "model/ShootingType.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>

// What the scan asks of the subsystems above it: listing the source folder, saving the job, grouping the
// photos, suggesting people groups and proposing the selection. The scan lies below them, so it links
// none of them; the caller hands it these functions instead.
//
// Thread contract: the scan calls every service on the thread that runs the scan, never on a read worker.
// A service that fails throws; the scan passes the error on unchanged.
struct ScanServices {
    // Intake.enumerate: the source pictures of a root folder (subfolders too when `recursive`), in the
    // file manager's natural order of their paths, RAW + JPEG pairs folded into the JPEG; throws CullError
    // when the folder can't be listed.
    using Enumerate = std::function<QList<InputPhoto>(const QUrl &root, bool recursive)>;
    // ProjectLibrary.importProjects: stores each job as a new generation of its project file and makes
    // `activeProject` the active project (none: the active project stays as it was).
    using ImportProjects
        = std::function<void(const QList<WeddingJob> &jobs, const std::optional<QUuid> &activeProject)>;
    // Selection.group: the burst and similar-frame groups of photos in their stored order; pure.
    using Group = std::function<QList<PhotoGroup>(const QList<Photo> &photos, ShootingType type)>;
    // PortraitGrouping.suggest: the new people groups of a job, confirmed ones passed through; stops
    // early when `cancelled` returns true; never throws.
    using Suggest
        = std::function<QList<PeopleGroup>(const WeddingJob &job, const std::function<bool()> &cancelled)>;
    // Selection.propose: one proposal per photo id of a whole job; pure.
    using Propose = std::function<std::map<QString, Proposal>(const WeddingJob &job)>;

    Enumerate enumerate;
    ImportProjects importProjects;
    Group group;
    Suggest suggest;
    Propose propose;
};
