#include "selection/MomentCoverage.h"

#include "model/EffectiveRules.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"

#include <algorithm>
#include <array>
#include <iterator>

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

} // namespace

qsizetype MomentCoverage::count(const QSet<QString> &ids) const
{
    if (ids.isEmpty())
        return 0;
    return std::count_if(photos.begin(), photos.end(), [&](const QString &id) { return ids.contains(id); });
}

QList<MomentCoverage> momentCoverage(const WeddingJob &job, const std::map<QString, Proposal> &proposals)
{
    if (!isWedding(job))
        return {};
    std::array<MomentCoverage, std::size(EnumTable<WeddingMoment>::entries)> byMoment;
    for (const Photo &photo : job.photos) {
        const QList<WeddingMoment> confirmed = WeddingMoments::confirmed(tags(job, photo));
        if (confirmed.isEmpty())
            continue;
        const bool kept = galleryStatus(job, photo, proposals) == GalleryStatus::keep;
        for (WeddingMoment moment : confirmed) {
            MomentCoverage &entry = byMoment[size_t(moment)];
            entry.photos.append(photo.path);
            entry.kept += kept ? 1 : 0;
        }
    }

    const Rules rules = effectiveRules(job);
    QList<MomentCoverage> coverage;
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        MomentCoverage &entry = byMoment[size_t(moment)];
        if (entry.photos.isEmpty() && !namesMinimum(rules, moment))
            continue;
        entry.moment = moment;
        entry.requested = rules.minimum(moment);
        coverage.append(std::move(entry));
    }
    return coverage;
}

QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals)
{
    if (!isWedding(job))
        return {};
    const Rules rules = effectiveRules(job);
    if (!rules.sectionMinimums || rules.sectionMinimums->empty())
        return {};

    const QList<MomentCoverage> coverage = momentCoverage(job, proposals);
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
        for (const MomentCoverage &entry : coverage) {
            if (!sectionMoments.contains(entry.moment))
                continue;
            for (const QString &id : entry.photos) {
                if (keptIDs.contains(id))
                    kept.insert(id);
            }
        }
        const qsizetype missing = qsizetype(wanted->second) - kept.size();
        if (missing >= 1)
            shortfalls.append(
                rawValue(section) + QLatin1Char(' ') + QString::number(missing) + QStringLiteral(" 张"));
    }
    return shortfalls;
}
