/*
 * Gives photos of preferred subjects an early claim on part of the delivery. applyPreferences lets
 * protectLooks run first, then preferSubjects walks the wanted candidates in candidate order and
 * hands those with a preferred tag to choose. Each success leaves a protection reason in the
 * shared state, which the proposal writing later turns into a keep.
 */
#include "selection/PreferencePicks.h"

#include "model/EnumText.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"
#include "selection/LookPicks.h"

#include <QStringList>

#include <algorithm>

namespace Selection {

namespace {

bool asksForPreferences(const Rules &rules)
{
    const auto more = [](const auto &entry) { return entry.second == DetailMode::more; };
    return (rules.subjectPreferences && std::ranges::any_of(*rules.subjectPreferences, more))
        || rules.doubleExposure == CreativeMode::prefer;
}

} // namespace

QList<Topic> preferredTopics(const QList<Topic> &tags, const Rules &rules)
{
    QList<Topic> preferred;
    for (const Topic tag : tags) {
        bool more = false;
        if (rules.subjectPreferences) {
            const auto entry = rules.subjectPreferences->find(tag);
            more = entry != rules.subjectPreferences->end() && entry->second == DetailMode::more;
        }
        if (more || (tag == Topic::doubleExposure && rules.doubleExposure == CreativeMode::prefer))
            preferred.append(tag);
    }
    return preferred;
}

void preferSubjects(EngineState &state)
{
    if (!asksForPreferences(state.rules))
        return;
    const qsizetype d = deliveredCount(state);
    const qsizetype room = std::max<qsizetype>(0, state.deliveryTarget - d);
    // The third is rounded up, so one free place still allows one pick: with 10 delivered and a
    // target of 20 the budget is 10 + 12 / 3 = 14, and with no room it stays at 10.
    const qsizetype budget = d + (room + 2) / 3;
    const QList<QuotaCandidate> candidates
        = inCandidateOrder(state.leadCandidates + state.wantedAlternates + state.companionCandidates);
    for (const QuotaCandidate &candidate : candidates) {
        const auto tags = state.tagsByID.constFind(candidate.id);
        if (tags == state.tagsByID.cend())
            continue;
        const QList<Topic> preferred = preferredTopics(*tags, state.rules);
        // The tag test comes first, so choose is tried only for preferred photos. A refused photo
        // must not get a reason, since a protection reason alone makes settle report a keep.
        if (preferred.isEmpty() || !choose(state, candidate, budget))
            continue;
        QStringList names;
        for (const Topic topic : preferred)
            names.append(rawValue(topic));
        state.protectionReasons.insert(
            candidate.id, QStringLiteral("按本单要求优先保留 · ") + names.join(QStringLiteral("、")));
    }
}

void applyPreferences(EngineState &state)
{
    protectLooks(state);
    preferSubjects(state);
}

} // namespace Selection
