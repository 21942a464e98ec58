/*
 * Lists the photos that confirm each wedding moment, then counts how many of them the gallery
 * keeps and what each section of the day still lacks. Membership rests on tags, which is why it
 * can be memoised by comparing inputs; kept counts also depend on the proposals and are worked out
 * on each call. The shorter overloads compute the earlier stage and hand it to the longer ones.
 */
#include "selection/MomentCoverage.h"

#include "model/EffectiveRules.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

bool isWedding(const WeddingJob &job)
{
    return type(job) == ShootingType::wedding;
}

// Whether the rules' per-moment minimums ask 1 or more for the moment themselves (the job-wide minimum
// and the fallback of 1 do not).
bool namesMinimum(const Rules &rules, WeddingMoment moment)
{
    if (!rules.momentMinimums)
        return false;
    const auto found = rules.momentMinimums->find(moment);
    return found != rules.momentMinimums->end() && found->second >= 1;
}

// A map that is set but empty counts as no section minimums.
bool asksSectionMinimums(const Rules &rules)
{
    return rules.sectionMinimums && !rules.sectionMinimums->empty();
}

} // namespace

// Walks the entry's photos rather than `ids`, so ids that belong to other moments have no effect.
qsizetype MomentCoverage::count(const QSet<QString> &ids) const
{
    if (ids.isEmpty())
        return 0;
    return std::count_if(photos.begin(), photos.end(), [&](const QString &id) { return ids.contains(id); });
}

MomentMembers momentMembers(const WeddingJob &job)
{
    return momentMembers(job, [&job](qsizetype i) { return tags(job, job.photos[i]); });
}

MomentMembers momentMembers(const WeddingJob &job, const TagsAt &tagsAt)
{
    MomentMembers members;
    if (!isWedding(job))
        return members;
    // Going through the photos in order keeps each moment's list ascending, and `tagsAt` runs once
    // per photo however many moments it confirms.
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        for (WeddingMoment moment : WeddingMoments::confirmed(tagsAt(i)))
            members.photos[size_t(moment)].append(i);
    }
    return members;
}

// Must copy everything the tags are read from: a job field that tags come to depend on has to be
// added here and to `Inputs`, or the memo would return stale members.
MomentMembersMemo::Inputs MomentMembersMemo::inputsOf(const WeddingJob &job)
{
    return { .photos = job.photos,
        .type = type(job),
        .manualTopics = job.manualTopics,
        .momentAnchors = job.momentAnchors,
        .stillOverrides = job.stillOverrides };
}

const MomentMembers &MomentMembersMemo::of(const WeddingJob &job)
{
    return of(job, [&job](qsizetype i) { return tags(job, job.photos[i]); });
}

// The returned reference points into the memo, so a later call with different inputs changes what
// it shows.
const MomentMembers &MomentMembersMemo::of(const WeddingJob &job, const TagsAt &tagsAt)
{
    Inputs inputs = inputsOf(job);
    // Before the first call `m_inputs` is empty, which equals no set of inputs, so the members are
    // worked out then too.
    if (inputs != m_inputs)
        m_members = momentMembers(job, tagsAt);
    // Equal inputs are taken too: the next job, a copy of this one, then shares their data and compares
    // at once.
    m_inputs = std::move(inputs);
    return m_members;
}

QList<MomentCoverage> momentCoverage(const WeddingJob &job, const std::map<QString, Proposal> &proposals)
{
    return momentCoverage(job, proposals, momentMembers(job));
}

QList<MomentCoverage> momentCoverage(
    const WeddingJob &job, const std::map<QString, Proposal> &proposals, const MomentMembers &members)
{
    if (!isWedding(job))
        return {};
    // Each photo's status once, however many moments it confirms.
    std::vector<signed char> kept(size_t(job.photos.size()), -1);
    // -1 means not asked yet, 0 and 1 are the answer: a photo under three moments costs one
    // `galleryStatus` call and two lookups.
    const auto isKept = [&](qsizetype i) {
        signed char &known = kept[size_t(i)];
        if (known < 0)
            known = galleryStatus(job, job.photos[i], proposals) == GalleryStatus::keep ? 1 : 0;
        return known == 1;
    };

    const Rules rules = effectiveRules(job);
    QList<MomentCoverage> coverage;
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        const QList<qsizetype> &photos = members.photos[size_t(moment)];
        if (photos.isEmpty() && !namesMinimum(rules, moment))
            continue;
        MomentCoverage entry { .moment = moment, .requested = rules.minimum(moment) };
        entry.photos.reserve(photos.size());
        for (const qsizetype i : photos) {
            entry.photos.append(job.photos[i].path);
            entry.kept += isKept(i) ? 1 : 0;
        }
        coverage.append(std::move(entry));
    }
    return coverage;
}

QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals)
{
    // Tests for section minimums first, because the coverage below needs the tags of every photo.
    if (!isWedding(job) || !asksSectionMinimums(effectiveRules(job)))
        return {};
    return sectionShortfalls(job, proposals, momentCoverage(job, proposals));
}

QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals,
    const QList<MomentCoverage> &coverage)
{
    if (!isWedding(job))
        return {};
    const Rules rules = effectiveRules(job);
    if (!asksSectionMinimums(rules))
        return {};

    // Coverage entries hold a number of kept photos but not which ones, and merging moments
    // without double counting needs the ids.
    QSet<QString> keptIDs;
    for (const Photo &photo : job.photos) {
        if (galleryStatus(job, photo, proposals) == GalleryStatus::keep)
            keptIDs.insert(photo.path);
    }

    QList<QString> shortfalls;
    for (WeddingSection section : allCases<WeddingSection>()) {
        const auto wanted = rules.sectionMinimums->find(section);
        if (wanted == rules.sectionMinimums->end() || wanted->second < 1)
            continue;
        const QList<WeddingMoment> &sectionMoments = moments(section);
        QSet<QString> kept; // distinct: a photo of two moments of the section counts once
        // A moment without an entry adds nothing, so a section with no entries at all is reported
        // short by its whole minimum.
        for (const MomentCoverage &entry : coverage) {
            if (!sectionMoments.contains(entry.moment))
                continue;
            for (const QString &id : entry.photos) {
                if (keptIDs.contains(id))
                    kept.insert(id);
            }
        }
        // With 5 wanted and 3 distinct photos kept, 2 are missing; with 6 kept the result is -1
        // and the section is left out.
        const qsizetype missing = qsizetype(wanted->second) - kept.size();
        if (missing >= 1)
            shortfalls.append(
                rawValue(section) + QLatin1Char(' ') + QString::number(missing) + QStringLiteral(" 张"));
    }
    return shortfalls;
}
