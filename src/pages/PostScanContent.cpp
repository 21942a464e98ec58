/*
 * Decides which quotas are offered after a scan, and which recognised topic is the one being
 * edited.
 */
#include "pages/PostScanContent.h"

#include "model/ShootingTypeCapabilities.h"
#include "model/ShootingTypeThemes.h"

#include <algorithm>

PostScanContent postScanContent(
    ShootingType type, const std::optional<WeddingJob> &job, const QList<Topic> &recognized)
{
    PostScanContent content;
    content.moments = type == ShootingType::wedding;
    // The type and the presence of a job are tested before `job` is dereferenced. Groups of one
    // photo do not count: sizes 1, 1 give false, sizes 1, 3 give true.
    content.groupSets = supportsGroupPortraits(type) && job
        && std::any_of(job->groups.begin(), job->groups.end(),
            [](const PhotoGroup &group) { return group.photos.size() > 1; });
    const QList<Topic> &typeThemes = themes(type);
    for (Topic topic : recognized) {
        if (typeThemes.contains(topic))
            content.topics.append(topic);
    }
    return content;
}

std::optional<Topic> currentTopic(const std::optional<Topic> &selected, const QList<Topic> &shown)
{
    if (selected && shown.contains(*selected))
        return selected;
    // An earlier choice that is no longer shown falls back to the first topic.
    if (shown.isEmpty())
        return std::nullopt;
    return shown.first();
}
