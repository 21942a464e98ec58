/*
 * Tops up the selection until the requested numbers per wedding section and per topic are covered,
 * as far as `choose` accepts candidates. Both passes count what already covers a request, walk
 * candidates in candidate order and record a protection reason for each accepted one. Sections run
 * first, and the topic pass takes its counts from the state they leave behind, so changing the
 * order can change which photos are chosen.
 */
#include "selection/SectionAndTopicMinimums.h"

#include "model/EnumText.h"
#include "model/ShootingTypeThemes.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"

#include <algorithm>

namespace Selection {

namespace {

template <class Key> int minimumOf(const std::map<Key, int> &minimums, Key key)
{
    // A key without an entry reads as 0, which both passes treat as no request; find leaves the
    // const map unchanged.
    const auto it = minimums.find(key);
    return it == minimums.end() ? 0 : it->second;
}

// How many covering photos carry each topic: the chosen photos and the readable manual keeps.
std::map<Topic, int> topicCounts(const EngineState &state)
{
    // A set of ids, so a photo that is both chosen and a readable manual keep counts once per
    // topic.
    QSet<QString> covering = state.chosenIDs;
    for (const Photo &photo : state.workingJob.photos)
        if (readableManualKeep(state, photo))
            covering.insert(photo.path);
    std::map<Topic, int> counts;
    for (const QString &id : std::as_const(covering))
        for (Topic topic : state.tagsByID.value(id))
            ++counts[topic];
    return counts;
}

} // namespace

void fillSectionMinimums(EngineState &state)
{
    if (state.type != ShootingType::wedding || !state.rules.sectionMinimums)
        return;
    for (WeddingSection section : allCases<WeddingSection>()) {
        const int minimum = minimumOf(*state.rules.sectionMinimums, section);
        if (minimum <= 0)
            continue;
        const QList<WeddingMoment> &sectionMoments = moments(section);
        // Counted afresh for each section from the delivered photos; a photo with several of the
        // section's moments counts once.
        const auto covered = std::ranges::count_if(state.deliveredPhotos, [&](const Photo &photo) {
            return std::ranges::any_of(state.momentsByID.value(photo.path),
                [&](WeddingMoment m) { return sectionMoments.contains(m); });
        });
        // Goes below zero when the section is more than covered, for example 3 - 5 = -2, and the
        // loop then stops before its first choice.
        qsizetype need = minimum - covered;
        QList<QuotaCandidate> candidates;
        for (WeddingMoment moment : sectionMoments) {
            const auto list = state.candidatesByMoment.find(moment);
            if (list != state.candidatesByMoment.end())
                candidates += list->second;
        }
        const QString reason = QStringLiteral("指定环节保底 · ") + rawValue(section);
        for (const QuotaCandidate &candidate : inCandidateOrder(candidates)) {
            if (need <= 0)
                break;
            // A refusal leaves the need as it is, so the next candidate gets its turn.
            if (choose(state, candidate, state.deliveryLimit)) {
                state.protectionReasons.insert(candidate.id, reason);
                --need;
            }
        }
    }
}

void fillTopicMinimums(EngineState &state)
{
    if (!state.rules.topicMinimums || state.rules.topicMinimums->empty())
        return;
    const std::map<Topic, int> &minimums = *state.rules.topicMinimums;
    QList<Topic> topics;
    int cycles = 0;
    for (Topic topic : themes(state.type)) {
        const int minimum = minimumOf(minimums, topic);
        if (minimum > 0) {
            topics.append(topic);
            // The greatest minimum is enough cycles, because in each one a short topic either
            // gains a photo or runs out of candidates. Minimums of 3 and 1 give three cycles.
            cycles = std::max(cycles, minimum);
        }
    }
    const QList<QuotaCandidate> sorted = inCandidateOrder(state.candidatePool);
    std::map<Topic, QList<QuotaCandidate>> candidates;
    // Walking the sorted pool gives each topic's list the same order; a candidate with two
    // requested topics stands in both lists.
    for (const QuotaCandidate &candidate : sorted) {
        const QList<Topic> tags = state.tagsByID.value(candidate.id);
        for (Topic topic : std::as_const(topics))
            if (tags.contains(topic))
                candidates[topic].append(candidate);
    }
    std::map<Topic, int> counts = topicCounts(state);
    std::map<Topic, qsizetype> cursors;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        bool served = false;
        for (Topic topic : std::as_const(topics)) {
            if (counts[topic] >= minimumOf(minimums, topic))
                continue;
            const QList<QuotaCandidate> &list = candidates[topic];
            // A reference into the map, so the position lasts across cycles. It moves on before
            // `choose` is asked, which means a refused candidate is not offered again for this
            // topic.
            qsizetype &cursor = cursors[topic];
            while (cursor < list.size()) {
                const QuotaCandidate &candidate = list[cursor++];
                if (!choose(state, candidate, state.deliveryLimit))
                    continue;
                state.protectionReasons.insert(
                    candidate.id, QStringLiteral("指定主题保底 · ") + rawValue(topic));
                // Raises the counts of the other topics too, so a topic later in the same cycle
                // may already be met and be skipped.
                for (Topic carried : state.tagsByID.value(candidate.id))
                    ++counts[carried];
                served = true;
                break;
            }
        }
        // A cycle that served nothing leaves every short topic at the end of its list: so would the rest.
        if (!served)
            break;
    }
}

void fillSectionAndTopicMinimums(EngineState &state)
{
    fillSectionMinimums(state);
    fillTopicMinimums(state);
}

} // namespace Selection
