/*
 * Turns the outcome of the choosing phases into the final proposals. writeProposals runs a fixed
 * chain over state.proposals: settleCandidates compares each pooled candidate with the chosen,
 * kept and excluded sets, and the later steps overlay facts on the result or replace it. The order
 * matters because settling and the technical rules install whole new proposals, dropping fields
 * set earlier, while the fill scores and replaced ids read the final states and references.
 */
#include "selection/ProposalWriting.h"

#include "model/EnumText.h"
#include "model/FilePath.h"
#include "model/PlainTextOrder.h"
#include "model/SceneSelection.h"
#include "model/SceneSelectionEyes.h"
#include "selection/Choose.h"
#include "selection/EnginePhases.h"

#include <algorithm>
#include <utility>

namespace Selection {

namespace {

const QString fragmentSeparator = QStringLiteral(" · ");

QString number(qsizetype value)
{
    return QString::number(value);
}

QString fileName(const QString &id)
{
    return FilePath::lastComponent(id);
}

// The first kept photo of the group, in the group's order, when it has a photo record.
std::optional<QString> firstKeptOfGroup(const EngineState &state, qsizetype group)
{
    for (const QString &id : state.workingJob.groups.at(group).photos) {
        if (!state.keptIDs.contains(id))
            continue;
        if (state.photosByID.contains(id))
            return id;
        return std::nullopt;
    }
    return std::nullopt;
}

// Why a candidate the group walk proposed or wanted is not delivered although its group has room, or
// because its group is full.
QString leftOutReason(const EngineState &state, const QuotaCandidate &candidate)
{
    const qsizetype limit = groupLimit(state, candidate.group);
    const qsizetype kept = state.groupCounts.value(candidate.group);
    // With room left in the group its limit can't be the obstacle, so the reason comes from the
    // overall quantity. With a limit of 3, 2 kept give that general text and 3 kept the group text
    // below.
    if (kept < limit)
        return alternateReason(state.rules, state.keptIDs.size());
    QString text = QStringLiteral("本组上限 ") + number(limit) + QStringLiteral(" 张，已保留 ") + number(kept)
        + QStringLiteral(" 张");
    if (const std::optional<QString> other = firstKeptOfGroup(state, candidate.group))
        text += QStringLiteral(" · 可与 ") + fileName(*other) + QStringLiteral(" 对比");
    return text;
}

// The candidate's settled proposal, or none when its proposal from the group walk stands.
std::optional<Proposal> settle(const EngineState &state, const QuotaCandidate &candidate, const Proposal &p)
{
    // The checks below run in order of precedence and the first match wins. For portrait groups
    // the group walk's reason is carried on behind the quota's. Fields a branch doesn't name fall
    // back to their defaults in the new proposal.
    const QString suffix
        = state.portraitGroups.contains(candidate.group) ? fragmentSeparator + p.reason : QString();
    // This branch and the next don't look at chosenIDs: an entry in momentPicks or
    // protectionReasons is enough for a keep, so earlier phases may write one only for a photo
    // they deliver. A photo in both gets the moment's reason.
    if (const auto moment = state.momentPicks.constFind(candidate.id); moment != state.momentPicks.cend())
        return Proposal { .state = ProposalState::keep,
            .reason = QStringLiteral("环节保底 · ") + rawValue(*moment) + suffix,
            .main = p.main };
    if (const auto quota = state.protectionReasons.constFind(candidate.id);
        quota != state.protectionReasons.cend())
        return Proposal { .state = ProposalState::keep, .reason = *quota + suffix, .main = p.main };
    // A chosen photo that the group walk didn't leave as an alternate keeps its proposal. Only a
    // raised alternate needs a new keep, with its own reason if it was wanted and the fill text if
    // not.
    if (state.chosenIDs.contains(candidate.id)) {
        if (p.state != ProposalState::alternate)
            return std::nullopt;
        return Proposal { .state = ProposalState::keep,
            .reason
            = candidate.wanted ? candidate.keepReason : QStringLiteral("在交付张数目标内补充可用相似帧") };
    }
    if (const auto repeated = state.sameFrameOf.constFind(candidate.id);
        repeated != state.sameFrameOf.cend() && state.photosByID.contains(*repeated)) {
        // The named photo may itself have been left out, so the text says whether it was kept or
        // serves only as a reference. Both cases store the reference, but listReplacedIDs follows
        // it only to kept photos.
        const QString reason = state.keptIDs.contains(*repeated)
            ? QStringLiteral("同机位相似画面，已优选 ") + fileName(*repeated)
            : QStringLiteral("同机位相似画面，比较参考 ") + fileName(*repeated)
                + QStringLiteral("，两张均未入选");
        return Proposal {
            .state = ProposalState::alternate, .reason = reason, .comparisonReference = *repeated
        };
    }
    if (const auto angle = state.angleExcluded.constFind(candidate.id); angle != state.angleExcluded.cend())
        return Proposal { .state = ProposalState::alternate,
            .reason = QStringLiteral("同角度保留上限 ") + number(*angle) + QStringLiteral(" 张 · 备选"),
            .main = p.main };
    // A proposed keep that reaches this point wasn't chosen, so it must not stay a keep; the group
    // walk's reason follows the new one. Other unwanted candidates hold on to their proposal.
    if (p.state == ProposalState::keep || candidate.wanted)
        return Proposal { .state = ProposalState::alternate,
            .reason = leftOutReason(state, candidate) + fragmentSeparator + p.reason,
            .main = p.main };
    return std::nullopt;
}

void settleCandidates(EngineState &state)
{
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool)) {
        const auto entry = state.proposals.find(candidate.id);
        if (entry == state.proposals.end())
            continue;
        if (std::optional<Proposal> settled = settle(state, candidate, entry->second))
            entry->second = std::move(*settled);
    }
}

// Each entry touches only its own photo's proposal, so the order of the walk can't show in the result.
void applyTechnicalIssues(EngineState &state)
{
    for (auto it = state.issuesByID.cbegin(); it != state.issuesByID.cend(); ++it)
        if (const auto entry = state.proposals.find(it.key()); entry != state.proposals.end())
            entry->second.technicalIssues = it.value();
}

// A kept photo that nobody decided, whose closed-looking eyes come with an open mouth in one of its
// subjects, is kept for the expression; the reason says so. Each id touches only its own proposal.
void noteCandidExpressions(EngineState &state)
{
    for (const QString &id : std::as_const(state.candidEyeIDs)) {
        const auto entry = state.proposals.find(id);
        if (entry == state.proposals.end() || entry->second.state != ProposalState::keep
            || state.workingJob.decisions.contains(id))
            continue;
        const auto photo = state.photosByID.constFind(id);
        if (photo == state.photosByID.cend())
            continue;
        const QList<Face> faces = SceneSelection::subjects(*photo);
        if (std::ranges::any_of(
                faces, [&](const Face &face) { return SceneSelection::closedWithOpenMouth(face, *photo); }))
            entry->second.reason += QStringLiteral(" · 互动时嘴部张开、眼睛较窄，按抓拍表情保留");
    }
}

void applyTechnicalRuleProposals(EngineState &state)
{
    // Replacing the whole entry also discards issues and notes laid on it before, and can add a
    // photo that had no proposal. Coverage marks, fill scores and replaced ids come later so that
    // they land on the replacement.
    for (const auto &[id, proposal] : state.technicalRuleProposals)
        state.proposals.insert_or_assign(id, proposal);
}

void markCoveragePicks(EngineState &state)
{
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool)) {
        if (!state.chosenIDs.contains(candidate.id))
            continue;
        // A choice alone isn't enough for the mark: photos taken by the plain fill have neither a
        // moment nor a protection reason and stay unmarked.
        if (!state.momentPicks.contains(candidate.id) && !state.protectionReasons.contains(candidate.id))
            continue;
        if (const auto entry = state.proposals.find(candidate.id); entry != state.proposals.end())
            entry->second.coveragePick = true;
    }
}

void applyFillScores(EngineState &state)
{
    for (const QList<QuotaCandidate> *list :
        { &state.leadCandidates, &state.alternateCandidates, &state.companionCandidates }) {
        for (const QuotaCandidate &candidate : *list) {
            const auto entry = state.proposals.find(candidate.id);
            if (entry == state.proposals.end() || entry->second.state != ProposalState::alternate)
                continue;
            // An alternate without a local score gets no fill score rather than 0, so the two
            // cases can be told apart.
            const auto score = state.localScores.constFind(candidate.id);
            entry->second.fillScore
                = score == state.localScores.cend() ? std::nullopt : std::optional<double>(*score);
        }
    }
}

// Every delivered photo lists the alternates that name it as their reference, in plain text order.
void listReplacedIDs(EngineState &state)
{
    // The pairs are collected and sorted before any list grows, because the map's key order need
    // not match plain text order. If b.jpg and a.jpg both name the kept c.jpg, its list becomes
    // a.jpg, b.jpg.
    QList<std::pair<QString, QString>> references;
    for (const auto &[id, proposal] : state.proposals)
        if (proposal.comparisonReference)
            references.append({ id, *proposal.comparisonReference });
    std::ranges::stable_sort(
        references, [](const auto &a, const auto &b) { return plainTextLess(a.first, b.first); });
    for (const auto &[id, reference] : std::as_const(references)) {
        if (!state.keptIDs.contains(reference))
            continue;
        const auto entry = state.proposals.find(reference);
        if (entry == state.proposals.end())
            continue;
        QList<QString> replaced = entry->second.replacedIDs.value_or(QList<QString> {});
        replaced.append(id);
        entry->second.replacedIDs = std::move(replaced);
    }
}

} // namespace

QString alternateReason(const Rules &rules, qsizetype kept)
{
    const QString k = number(kept);
    const QString count = number(rules.count);
    const QString forNow = QStringLiteral("当前保留 ") + k + QStringLiteral(" 张，此张暂列备选 · 可手动保留");
    switch (rules.quantity) {
    case QuantityMode::unlimited:
        return forNow;
    case QuantityMode::target:
        if (kept < rules.count)
            return forNow;
        return QStringLiteral("已保留 ") + k + QStringLiteral(" 张，交付目标 ") + count
            + QStringLiteral(" 张 · 可手动换入");
    case QuantityMode::range:
        // The upper bound is tested first. For a range of 80 to 100, 79 kept give the for-now
        // text, 80 to 99 the within-range text, and 100 or more the upper-bound text.
        if (kept >= rules.upper)
            return QStringLiteral("已保留 ") + k + QStringLiteral(" 张，范围上限 ") + number(rules.upper)
                + QStringLiteral(" 张 · 可手动换入");
        if (kept < rules.count)
            return forNow;
        return QStringLiteral("已保留 ") + k + QStringLiteral(" 张，位于设定范围内 · 可手动保留此张");
    case QuantityMode::cap:
        if (kept >= rules.count)
            return QStringLiteral("已保留 ") + k + QStringLiteral(" 张，交付上限 ") + count
                + QStringLiteral(" 张 · 可手动换入");
        return forNow;
    }
    // Also the answer for a mode value the switch doesn't name.
    return forNow;
}

std::map<QString, Proposal> writeProposals(EngineState &state)
{
    settleCandidates(state);
    applyTechnicalIssues(state);
    noteCandidExpressions(state);
    applyTechnicalRuleProposals(state);
    markCoveragePicks(state);
    applyFillScores(state);
    listReplacedIDs(state);
    // The map is moved out, so state.proposals must not be relied on after this call.
    return std::move(state.proposals);
}

} // namespace Selection
