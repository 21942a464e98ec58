#pragma once

#include "model/ProposalState.h"
#include "model/TechnicalIssue.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// The proposal engine's verdict for one photo; the job keeps one per photo id.
struct Proposal {
    ProposalState state = ProposalState::keep;
    QString reason; // shown word for word; fragments joined with " · "
    bool main = false; // the main pick of its group
    std::optional<QList<TechnicalIssue>> technicalIssues;
    std::optional<QString> comparisonReference; // id of the photo this one was compared against
    std::optional<QList<QString>> replacedIDs; // photos this one replaced in the selection
    std::optional<double> fillScore; // score as a candidate when a shortfall is filled
    std::optional<bool> coveragePick; // picked to fill a coverage gap

    bool operator==(const Proposal &) const = default;
};

nlohmann::json toJson(const Proposal &proposal);
Proposal readProposal(const JsonIn &in);
