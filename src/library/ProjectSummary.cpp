/*
 * Builds the library row of a job and converts rows to and from JSON. A row is computed from the
 * job once, with its rules already interpreted and its time stamped. From then on it travels as
 * plain data, so writing and reading must agree on every key and on which ones may be missing.
 */
#include "library/ProjectSummary.h"

#include "model/EffectiveRules.h"
#include "model/Json.h"
#include "model/StoredDate.h"
#include "model/WeddingJob.h"

#include <QDateTime>

namespace {

double now()
{
    // Dividing by 1000.0 keeps the fraction: 1500 ms becomes 1.5 s before the shift to the stored
    // epoch.
    return StoredDate::fromUnixSeconds(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

} // namespace

ProjectSummary ProjectSummary::of(const WeddingJob &job)
{
    // `::type` needs its qualifier, because inside this struct plain `type` names the member. The
    // initialisers must stay in the order the fields are declared.
    return ProjectSummary {
        .id = job.id,
        .root = job.root,
        .type = ::type(job),
        .typeSuggestion = job.typeSuggestion,
        .rules = effectiveRules(job),
        .scannedCount = int(job.photos.size()),
        .inputCount = int(job.inputs.size()),
        .finished = job.finished,
        .lastDelivery = job.lastDelivery,
        .failure = job.queueFailure,
        .folderImport = job.folderImport,
        .projectTitle = job.projectTitle,
        .updatedAt = now(),
    };
}

nlohmann::json toJson(const ProjectSummary &summary)
{
    nlohmann::json out = {
        { "id", toJson(summary.id) },
        { "root", toJson(summary.root) },
        { "type", toJson(summary.type) },
        { "rules", toJson(summary.rules) },
        { "scannedCount", summary.scannedCount },
        { "inputCount", summary.inputCount },
        { "finished", summary.finished },
        { "updatedAt", summary.updatedAt },
    };
    // Optional fields are added separately, so that an absent value leaves no key behind.
    putOptional(out, "typeSuggestion", summary.typeSuggestion);
    putOptional(out, "lastDelivery", summary.lastDelivery);
    putOptional(out, "failure", summary.failure);
    putOptional(out, "folderImport", summary.folderImport);
    putOptional(out, "projectTitle", summary.projectTitle);
    return out;
}

ProjectSummary readProjectSummary(const JsonIn &in)
{
    // Rules and `updatedAt` are taken as stored, not worked out again, so loading a row doesn't
    // make it look newer.
    return ProjectSummary {
        .id = in.get<QUuid>("id"),
        .root = in.get<QUrl>("root"),
        .type = in.get<ShootingType>("type"),
        .typeSuggestion = in.optional("typeSuggestion", readTypeSuggestion),
        .rules = readRules(in.at("rules")),
        .scannedCount = in.get<int>("scannedCount"),
        .inputCount = in.get<int>("inputCount"),
        .finished = in.get<bool>("finished"),
        .lastDelivery = in.getOptional<QUrl>("lastDelivery"),
        .failure = in.getOptional<QString>("failure"),
        .folderImport = in.getOptional<bool>("folderImport"),
        .projectTitle = in.getOptional<QString>("projectTitle"),
        .updatedAt = in.get<double>("updatedAt"),
    };
}
