/*
 * Tries draft rules and a shooting type on a copy of a job and measures the outcome against the
 * present selection. `of` proposes the copy, compares both plans through PlanStatuses, counts the
 * differences and lists the topics that miss their minimum; `notice` later words a missed quantity
 * from the stored rules and kept count. The given job is never changed.
 */
#include "workspace/RescreenPreview.h"

#include "model/CaptureOrder.h"
#include "model/NoteInterpretation.h"
#include "model/PhotoTags.h"
#include "model/ShootingTypeThemes.h"
#include "workspace/PlanStatuses.h"

namespace {

// The kept photos' count per topic: every topic of each photo kept under `statuses`, in stored order.
std::map<Topic, int> keptPerTopic(const WeddingJob &trial, const PlanStatuses &statuses)
{
    // A photo with two topics counts once under each, so the counts can add up to more than the
    // kept photos.
    std::map<Topic, int> counts;
    for (const Photo &photo : trial.photos) {
        if (statuses.of(photo.path) != GalleryStatus::keep)
            continue;
        for (const Topic topic : tags(trial, photo))
            ++counts[topic];
    }
    return counts;
}

QList<QString> shortfalls(
    const std::map<Topic, int> &minimums, const std::map<Topic, int> &kept, ShootingType type)
{
    QList<QString> texts;
    // Walks the themes of the type for a fixed order, so a minimum for a topic outside them is not
    // reported.
    for (const Topic topic : themes(type)) {
        const auto minimum = minimums.find(topic);
        const auto count = kept.find(topic);
        // A topic without kept photos counts as 0: a minimum of 10 with 7 kept leaves 3 missing.
        // The 64-bit subtraction can't overflow on extreme minimums.
        const qint64 missing = qint64(minimum == minimums.end() ? 0 : minimum->second)
            - (count == kept.end() ? 0 : count->second);
        if (missing > 0)
            texts.append(
                rawValue(topic) + QStringLiteral("还差 ") + QString::number(missing) + QStringLiteral(" 张"));
    }
    return texts;
}

} // namespace

RescreenPreview RescreenPreview::of(
    const WeddingJob &job, const Rules &rules, ShootingType type, const ScanServices::Propose &propose)
{
    WeddingJob trial = job;
    trial.rules = rules;
    trial.shootingType = type;

    RescreenPreview preview;
    preview.jobID = job.id;
    preview.type = type;
    preview.rules = rules;
    preview.effectiveRules = interpretNote(rules, type).rules;
    preview.plan = propose(trial);
    // A job without a plan is proposed under its own rules, so the comparison has a baseline
    // instead of treating every keep as added.
    const std::map<QString, Proposal> oldPlan = job.plan ? *job.plan : propose(job);

    // The new plan is passed explicitly because trial.plan still holds the one copied from the
    // job.
    const PlanStatuses now(trial, preview.plan);
    const PlanStatuses old(job, oldPlan);
    for (const QString &id : orderedIDs(trial)) {
        const GalleryStatus status = now.of(id);
        const bool keptBefore = old.of(id) == GalleryStatus::keep;
        // The new kept count is the old one plus added minus removed: 100 kept before, 8 added and
        // 5 removed give 103. A photo going from keep to review counts both as removed and as
        // pending.
        if (status == GalleryStatus::keep) {
            ++preview.kept;
            preview.confirmedKeeps += now.confirmedKeep(id) ? 1 : 0;
            preview.addedToKeeps += keptBefore ? 0 : 1;
        } else {
            preview.pending += status == GalleryStatus::review ? 1 : 0;
            preview.removedFromKeeps += keptBefore ? 1 : 0;
        }
    }

    const std::optional<std::map<Topic, int>> &minimums = preview.effectiveRules.topicMinimums;
    if (minimums && !minimums->empty()) {
        const std::map<Topic, int> kept
            = trial.photos.isEmpty() ? std::map<Topic, int>() : keptPerTopic(trial, now);
        preview.topicShortfalls = shortfalls(*minimums, kept, type);
    }
    return preview;
}

std::optional<QString> RescreenPreview::notice() const
{
    const std::optional<QString> miss = effectiveRules.countNotice(kept);
    if (!miss)
        return std::nullopt;
    // A cap can only be missed by keeping too many. A target of 100 or a range up to 100 is
    // exceeded with 120 kept; a miss in the other direction suggests picking more photos instead.
    const Rules &quantity = effectiveRules;
    const bool tooMany = quantity.quantity == QuantityMode::cap
        || (quantity.quantity == QuantityMode::target && quantity.count < kept)
        || (quantity.quantity == QuantityMode::range && quantity.upper < kept);
    return *miss
        + (tooMany ? QStringLiteral("。人工已确认的保留会继续保留，请调整确认结果或张数。")
                   : QStringLiteral("。可以从「已排除」或「待复核」补选。"));
}
