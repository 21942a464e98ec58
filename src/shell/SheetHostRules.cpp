/*
 * Works out results from the values passed in and changes neither the desk nor the view; SheetHost
 * applies what is returned.
 */
#include "shell/SheetHostRules.h"

#include "model/EffectiveRules.h"

namespace SheetHostRules {

RulesDraft rescreenReset(const std::optional<WeddingJob> &job)
{
    if (!job)
        return { Rules(), ShootingType::general };
    Rules rules = job->rules;
    if (!rules.note.isEmpty())
        rules.usesNote = false;
    return { rules, type(*job) };
}

TopicCommit topicCommit(const TagSession &session, const QSet<Topic> &chosen)
{
    return { session.ids, chosen, session.ids.size() == 1 };
}

ZoomList zoomList(
    const QList<QString> &galleryIDs, const QHash<QString, Photo> &photos, const QString &photoID)
{
    QList<QString> readable;
    for (const QString &id : galleryIDs) {
        const auto photo = photos.constFind(id);
        if (photo != photos.cend() && !photo->error)
            readable.append(id);
    }
    // With gallery a, b, c and b unreadable, opening c gives the list a, c with start 1, while
    // opening b gives b alone with start 0.
    const qsizetype start = readable.indexOf(photoID);
    if (start < 0)
        return { { photoID }, 0, false };
    return { readable, int(start), true };
}

std::optional<ZoomClose> zoomClose(
    const ZoomList &list, const QString &openedID, const QString &closedID, const QList<QString> &galleryNow)
{
    // The closing photo must be in both lists: the one paged through and the gallery as it is now.
    if (!list.fromGallery || !list.ids.contains(closedID) || !galleryNow.contains(closedID))
        return std::nullopt;
    return ZoomClose { { closedID }, closedID,
        closedID != openedID ? std::optional(closedID) : std::nullopt };
}

} // namespace SheetHostRules
