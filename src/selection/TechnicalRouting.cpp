/*
 * Applies the quality rules that send faulty photos straight to kept, excluded or review. Each
 * undecided, readable photo is triaged, its issues are matched to their rules, and the modes found
 * are reduced to one choice. That choice is written to the working decisions and explained in a
 * proposal kept under the photo's path. The photo map, topics and working job must be set up
 * first.
 */
#include "selection/EnginePhases.h"

#include "model/EnumText.h"
#include "selection/FaultChecks.h"
#include "selection/GroupTriage.h"

#include <optional>
#include <set>
#include <utility>

namespace Selection {

namespace {

// The rule that governs an issue; an unreadable original is governed by none.
std::optional<QualityMode> ruleFor(TechnicalIssue issue, const QualityRules &rules)
{
    switch (issue) {
    case TechnicalIssue::eyes:
        return rules.eyes;
    case TechnicalIssue::focus:
        return rules.focus;
    case TechnicalIssue::exposure:
        return rules.exposure;
    case TechnicalIssue::misfire:
        return rules.misfire;
    case TechnicalIssue::unreadable:
        break;
    }
    return std::nullopt;
}

// The remaining modes, such as ignore and automatic, move nothing by themselves and leave the
// photo to the other phases.
bool routes(QualityMode mode)
{
    return mode == QualityMode::keep || mode == QualityMode::review || mode == QualityMode::exclude;
}

// How a routing mode reads in the line of a conflict.
QString conflictLabel(QualityMode mode)
{
    switch (mode) {
    case QualityMode::keep:
        return QStringLiteral("移入已保留");
    case QualityMode::exclude:
        return QStringLiteral("移入已排除");
    default:
        return QStringLiteral("移入待复核");
    }
}

// The word after "按技术规则移入" and the state of the routed proposal.
std::pair<QString, ProposalState> routedAs(ManualChoice choice)
{
    switch (choice) {
    case ManualChoice::keep:
        return { QStringLiteral("已保留"), ProposalState::keep };
    case ManualChoice::exclude:
        return { QStringLiteral("已排除"), ProposalState::alternate };
    case ManualChoice::review:
        break;
    }
    return { QStringLiteral("待复核"), ProposalState::review };
}

} // namespace

void routeTechnicalRules(EngineState &state)
{
    const QualityRules quality = state.rules.quality();
    // With no routing rule set, the photos are not triaged at all.
    if (!routes(quality.eyes) && !routes(quality.focus) && !routes(quality.exposure)
        && !routes(quality.misfire))
        return;

    WeddingJob &working = state.workingJob;
    QSet<QString> visited; // a path listed twice is its first record only
    for (const Photo &listed : std::as_const(working.photos)) {
        if (visited.contains(listed.path))
            continue;
        visited.insert(listed.path);
        // Dereferenced without a check: every path in the working job must have an entry in
        // `photosByID`.
        const Photo &photo = *state.photosByID.constFind(listed.path); // the record the setup kept
        // An existing decision is left alone, so routing never overrides a choice already made.
        if (photo.error || working.decisions.contains(photo.path))
            continue;

        const QList<Topic> tags = state.tagsByID.value(photo.path);
        // Without group neighbours; earlier routed choices are in the working decisions already.
        const TechnicalTriage found = triageInRun(state, photo, {});
        QList<TechnicalIssue> issues = found.issues;
        QList<QString> notes = found.reasons;
        // Misfires are tested separately because triage reports only eye, focus and exposure
        // issues.
        if (const auto misfire = misfireReason(photo, state.type, tags, state.rules)) {
            issues.append(TechnicalIssue::misfire);
            notes.append(*misfire);
        }

        // Holds only issues whose rule routes, while `issues` keeps all of them for the proposal.
        QList<std::pair<TechnicalIssue, QualityMode>> routed;
        // A set, so two issues with the same mode count as one destination: eyes and focus both on
        // exclude agree.
        std::set<QualityMode> modes;
        for (TechnicalIssue issue : std::as_const(issues)) {
            const std::optional<QualityMode> mode = ruleFor(issue, quality);
            if (mode && routes(*mode)) {
                routed.append({ issue, *mode });
                modes.insert(*mode);
            }
        }
        if (modes.empty())
            continue;

        const bool single = modes.size() == 1;
        // Differing modes go to review instead of one outranking another: eyes on keep and
        // exposure on exclude give two modes, hence review.
        const ManualChoice choice = !single || *modes.begin() == QualityMode::review ? ManualChoice::review
            : *modes.begin() == QualityMode::keep                                    ? ManualChoice::keep
                                                                                     : ManualChoice::exclude;
        // Written inside the loop, so the triage of later photos already sees this choice.
        working.decisions[photo.path] = choice;

        const auto [word, proposalState] = routedAs(choice);
        QList<QString> fragments;
        if (single) {
            fragments.append(QStringLiteral("按技术规则移入") + word);
            if (notes.isEmpty()) {
                // Without notes the issue names serve as the explanation, including issues whose
                // own rule doesn't route.
                for (TechnicalIssue issue : std::as_const(issues))
                    fragments.append(displayName(issue));
            } else {
                fragments.append(notes);
            }
        } else {
            fragments.append(QStringLiteral("多项技术规则的去向冲突，送待复核"));
            // Each routed issue is listed with its own destination, so the photographer can see
            // which rules disagree.
            for (const auto &[issue, mode] : std::as_const(routed))
                fragments.append(displayName(issue) + QStringLiteral(" → ") + conflictLabel(mode));
            fragments.append(notes);
        }

        Proposal proposal;
        proposal.state = proposalState;
        proposal.reason = fragments.join(QStringLiteral(" · "));
        proposal.main = false;
        // Records every issue found, not just those that decided the route.
        proposal.technicalIssues = issues;
        state.technicalRuleProposals[photo.path] = proposal;
    }
}

} // namespace Selection
