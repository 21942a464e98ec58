/*
 * Converts a proposal to JSON and back. State, reason and main flag are written directly and read
 * with `get`, the rest through `putOptional` and `getOptional`. Both functions must use the same
 * keys, and a new field has to be added to both or it is lost on a round trip.
 */
#include "model/Proposal.h"

#include "model/Json.h"

nlohmann::json toJson(const Proposal &proposal)
{
    nlohmann::json out = {
        { "state", toJson(proposal.state) },
        { "reason", toJson(proposal.reason) },
        { "main", proposal.main },
    };
    putOptional(out, "technicalIssues", proposal.technicalIssues);
    putOptional(out, "comparisonReference", proposal.comparisonReference);
    putOptional(out, "replacedIDs", proposal.replacedIDs);
    putOptional(out, "fillScore", proposal.fillScore);
    putOptional(out, "coveragePick", proposal.coveragePick);
    return out;
}

Proposal readProposal(const JsonIn &in)
{
    // Designated initialisers must follow the order in which the struct declares its fields.
    return Proposal {
        .state = in.get<ProposalState>("state"),
        .reason = in.get<QString>("reason"),
        .main = in.get<bool>("main"),
        .technicalIssues = in.getOptional<QList<TechnicalIssue>>("technicalIssues"),
        .comparisonReference = in.getOptional<QString>("comparisonReference"),
        .replacedIDs = in.getOptional<QList<QString>>("replacedIDs"),
        .fillScore = in.getOptional<double>("fillScore"),
        .coveragePick = in.getOptional<bool>("coveragePick"),
    };
}
