#include "workspace/Desk.h"

#include "model/SceneSelection.h"

QList<BurstSection> Desk::burstSections(const QList<QString> &matching) const
{
    QHash<QUuid, QList<QString>> matchesByGroup;
    for (const QString &id : matching) {
        if (const auto group = visualGroupByID.constFind(id); group != visualGroupByID.cend())
            matchesByGroup[group->id].append(id);
    }
    const auto kept = [this](const QString &id) {
        const auto status = statusByID.constFind(id);
        return status != statusByID.cend() && *status == GalleryStatus::keep;
    };
    QList<BurstSection> sections;
    for (qsizetype i = 0; i < visualGroups.size(); ++i) {
        const PhotoGroup &group = visualGroups[i];
        const auto matches = matchesByGroup.constFind(group.id);
        if (matches == matchesByGroup.cend())
            continue;
        BurstSection section { .group = group, .number = int(i + 1) };
        QList<QString> others;
        for (const QString &id : *matches)
            (kept(id) ? section.photoIDs : others).append(id);
        section.photoIDs += others;
        for (const QString &id : group.photos) {
            if (kept(id))
                section.keptIDs.append(id);
        }
        sections.append(std::move(section));
    }
    return sections;
}

QList<SceneSection> Desk::sceneSections(const QList<QString> &matching) const
{
    const QSet<QString> among(matching.cbegin(), matching.cend());
    QList<SceneSection> sections;
    for (qsizetype i = 0; i < shootingScenes.size(); ++i) {
        const CaptureScene &scene = shootingScenes[i];
        SceneSection section { .scene = scene, .number = int(i + 1) };
        for (const QString &id : scene.photoIDs) {
            if (among.contains(id))
                section.photoIDs.append(id);
            if (runByPhoto.contains(id))
                ++section.burstCount;
        }
        if (!section.photoIDs.isEmpty())
            sections.append(std::move(section));
    }
    return sections;
}

QList<MomentCoverage> Desk::moments() const
{
    if (!cachedMoments)
        cachedMoments
            = m_job ? momentCoverage(*m_job, m_proposals, momentMembers.of(*m_job)) : QList<MomentCoverage>();
    return *cachedMoments;
}

QList<QString> Desk::sectionShortfalls() const
{
    if (!cachedShortfalls)
        cachedShortfalls = m_job ? ::sectionShortfalls(*m_job, m_proposals, moments()) : QList<QString>();
    return *cachedShortfalls;
}

QList<PhotoGroup> Desk::unkeptPortraitGroups() const
{
    if (cachedUnkeptPortraitGroups)
        return *cachedUnkeptPortraitGroups;
    QList<PhotoGroup> listed;
    for (const PhotoGroup &group : m_job ? m_job->groups : QList<PhotoGroup>()) {
        if (group.photos.size() < 2)
            continue;
        bool keepsOne = false;
        bool available = false;
        int portraits = 0;
        for (const QString &id : group.photos) {
            keepsOne = keepsOne || statusByID.value(id, GalleryStatus::exclude) == GalleryStatus::keep;
            const auto decision = m_job->decisions.find(id);
            const bool excluded
                = decision != m_job->decisions.end() && decision->second == ManualChoice::exclude;
            // A photo the job no longer holds is not known to be unreadable.
            const auto photo = m_photos.constFind(id);
            const bool unreadable = photo != m_photos.cend() && photo->error;
            available = available || (!excluded && !unreadable);
            if (photo != m_photos.cend() && SceneSelection::formal(*photo))
                ++portraits;
        }
        if (!keepsOne && available && portraits >= 2)
            listed.append(group);
    }
    cachedUnkeptPortraitGroups = listed;
    return listed;
}
