#pragma once

#include "QtPrinters.h"

#include "model/WeddingJob.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

// Small wedding jobs for the coverage and fill queries: each photo's topics are the photographer's own,
// so that its tags are exactly the topics given.
struct TaggedJob {
    WeddingJob job;
    std::map<QString, Proposal> plan;

    Photo &add(const QString &path, const QList<Topic> &topics, std::optional<ProposalState> state = {})
    {
        Photo photo;
        photo.path = path;
        job.photos.append(photo);
        if (!job.manualTopics)
            job.manualTopics.emplace();
        job.manualTopics->insert_or_assign(path, topics);
        if (state)
            plan.insert_or_assign(path, Proposal { .state = *state });
        return job.photos.back();
    }
};
