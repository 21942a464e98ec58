#pragma once

#include "SequenceFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"

#include <QList>
#include <QString>

// A working state ready for the passes that spend the budget, without the ranking: every photo of the
// job in a group of its own, the given candidates as leads (each with its photo's group), the choice
// counts started and the delivery target and limit set by hand.
struct EngineFixture {
    WeddingJob job;
    QList<Selection::QuotaCandidate> leads;

    Selection::EngineState state(qsizetype target, qsizetype limit) const
    {
        WeddingJob grouped = job;
        grouped.groups.clear();
        for (const Photo &photo : job.photos)
            grouped.groups.append(PhotoGroup { .photos = { photo.path } });
        Selection::EngineState s = Selection::setUp(grouped);
        s.leadCandidates = leads;
        Selection::buildCandidatePool(s);
        Selection::startChoiceCounts(s);
        s.deliveryTarget = target;
        s.deliveryLimit = limit;
        return s;
    }

    // Adds the photo and, unless `priority` is absent, a wanted lead candidate for it.
    Photo &add(Photo photo, std::optional<double> priority = 1.0, const QList<Topic> &topics = {})
    {
        if (!job.manualTopics)
            job.manualTopics.emplace();
        job.manualTopics->insert_or_assign(photo.path, topics);
        if (priority)
            leads.append({ .id = photo.path,
                .group = job.photos.size(),
                .priority = *priority,
                .wanted = true,
                .keepReason = QStringLiteral("有画面变化或符合特殊保留设置") });
        job.photos.append(std::move(photo));
        return job.photos.back();
    }

    // `count` readable photos kept by decision, far from everything else in time.
    void addKeeps(int count)
    {
        for (int i = 0; i < count; ++i) {
            Photo &photo = add(shot(QStringLiteral("kept/K%1.jpg").arg(i), 90000 + 1000 * i), std::nullopt);
            job.decisions[photo.path] = ManualChoice::keep;
        }
    }
};
