/*
 * Edits the topics and people groups of the open job. Both methods follow one path: copy the job,
 * change the copy's maps or groups, then hand it to commitEdit as an edit that can't be undone.
 * The open job is only read until then, so lookups made during the edit see the state before it.
 */
#include "workspace/Desk.h"

#include "model/EffectiveRules.h"
#include "model/PhotoTags.h"
#include "model/ShootingTypeThemes.h"

#include <algorithm>

// Tags and people describe photos without deciding their delivery: no undo snapshot is taken, a busy
// workspace doesn't hold them back and the last delivery folder stays.
void Desk::tag(const QSet<QString> &ids, const QSet<Topic> &topics, bool replace)
{
    if (!m_job)
        return;
    const Batch batch(*this);
    WeddingJob job = *m_job;
    std::map<QString, QList<Topic>> manual = job.manualTopics.value_or(std::map<QString, QList<Topic>>());
    std::map<QString, bool> overrides = job.stillOverrides.value_or(std::map<QString, bool>());
    const QList<Topic> &typeThemes = ::themes(type(job));

    for (const QString &id : ids) {
        const auto found = m_photos.constFind(id);
        // Unknown ids and photos with a read error are skipped, and whatever is stored for them
        // stays.
        if (found == m_photos.cend() || found->error)
            continue;
        // Replacing drops only current topics that are themes of the shooting type. With A a theme
        // and B not, setting C on a photo tagged A and B gives B and C when replacing, and A, B
        // and C otherwise.
        QSet<Topic> chosen = topics;
        for (Topic current : tags(*m_job, *found)) {
            if (!replace || !typeThemes.contains(current))
                chosen.insert(current);
        }
        // Stored in the order of Topics::tags(), as a set has none; a topic outside that list is
        // not written. The list is stored even when it ends up empty.
        QList<Topic> written;
        for (Topic topic : Topics::tags()) {
            if (chosen.contains(topic))
                written.append(topic);
        }
        manual[id] = written;
        overrides.erase(id);
    }
    job.manualTopics = std::move(manual);
    job.stillOverrides = std::move(overrides);
    commitEdit(job, { .undoable = false });
}

// Adds the photos to the given group, or to a new one when `to` is absent or names no existing
// group.
void Desk::assignPerson(const QSet<QString> &ids, std::optional<QUuid> to)
{
    if (!m_job || m_job->shootingType != ShootingType::portrait || ids.isEmpty())
        return;
    const Batch batch(*this);
    WeddingJob job = *m_job;
    QList<PeopleGroup> groups = job.peopleGroups.value_or(QList<PeopleGroup>());
    const auto withID = [&groups](const QUuid &id) {
        return std::find_if(
            groups.begin(), groups.end(), [&id](const PeopleGroup &group) { return group.id == id; });
    };

    // Under a person filter the photos move out of the person shown, unless that person is also
    // the target. Other groups are not searched, so a photo may stay a member of several.
    if (m_personFilter && m_personFilter != to) {
        if (const auto left = withID(*m_personFilter); left != groups.end()) {
            left->photos.removeIf([&ids](const QString &id) { return ids.contains(id); });
            left->confirmed = true;
        }
    }

    // The open job's capture order, each id once.
    const QList<QString> &captureOrder = orderedPhotoIDs;
    const auto target = to ? withID(*to) : groups.end();
    if (target != groups.end()) {
        // Rebuilding the list from the capture order merges old and new members without duplicates
        // and keeps them sorted.
        const QSet<QString> members(target->photos.cbegin(), target->photos.cend());
        QList<QString> photos;
        for (const QString &id : captureOrder) {
            if (members.contains(id) || ids.contains(id))
                photos.append(id);
        }
        target->photos = std::move(photos);
        target->confirmed = true;
        // A suggested name gives way to a numbered one once the group is confirmed: the third
        // group becomes "人物 3". Names without that prefix are kept.
        if (target->name.startsWith(u"人物建议"))
            target->name = QStringLiteral("人物 %1").arg(target - groups.begin() + 1);
    } else {
        PeopleGroup created { .name = QStringLiteral("人物 %1").arg(groups.size() + 1), .confirmed = true };
        for (const QString &id : captureOrder) {
            if (ids.contains(id))
                created.photos.append(id);
        }
        groups.append(std::move(created));
    }
    // Runs after the target has been filled, because removing groups invalidates the iterators and
    // shifts the positions used for naming.
    groups.removeIf([](const PeopleGroup &group) { return group.photos.isEmpty(); });
    job.peopleGroups = groups;

    // Checked after the removal: moving the last photo out of the filtered person deletes that
    // group, and the filter would go on naming an id no group has.
    if (!m_personFilter || withID(*m_personFilter) == groups.end())
        assign(m_personFilter, std::nullopt, &Desk::personFilterChanged);
    commitEdit(job, { .undoable = false });
}
