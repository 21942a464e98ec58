#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"
#include "model/TypeSuggestion.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;
struct WeddingJob;

// One row of the project library: what the lists, the scan queue and the import confirmation need to
// know about a project without opening its job file. Made from a job at every store and never changed
// afterwards; `id` is its identity in lists. `updatedAt` is in seconds since 2001-01-01 UTC.
//
// Thread contract: a plain value.
struct ProjectSummary {
    QUuid id;
    QUrl root; // the project's source folder
    ShootingType type = ShootingType::wedding;
    std::optional<TypeSuggestion> typeSuggestion;
    Rules rules; // the effective rules: the job's rules after its note is interpreted for `type`
    int scannedCount = 0; // scanned photo records
    int inputCount = 0; // listed source pictures (a RAW + JPEG pair counts once)
    bool finished = false;
    std::optional<QUrl> lastDelivery;
    std::optional<QString> failure; // the scan queue's failure text
    std::optional<bool> folderImport;
    std::optional<QString> projectTitle;
    double updatedAt = 0; // when the summary was made

    // The row of a job, made now. A job without a shooting type counts as a wedding. The job itself is
    // not changed: its stored rules keep their note.
    static ProjectSummary of(const WeddingJob &job);

    bool operator==(const ProjectSummary &) const = default;
};

// One object keyed by the field names; the five optional fields are left out when absent.
nlohmann::json toJson(const ProjectSummary &summary);
// The eight other keys are required; an unknown shooting type text fails like any other bad value.
ProjectSummary readProjectSummary(const JsonIn &in);
