/*
 * Derives the gallery's sections and the job's gaps from the controller's current groups, scenes,
 * statuses and decisions. The burst and scene sections are built afresh on each call from the ids
 * that match. The moments, shortfalls and unkept portrait groups are computed on first request and
 * then answered from caches, the shortfalls building on the moments.
 */
#include "workspace/Desk.h"

#include "model/SceneSelection.h"

#include <algorithm>

QList<BurstSection> Desk::burstSections(const QList<QString> &matching) const
{
    QHash<QUuid, QList<QString>> matchesByGroup;
    for (const QString &id : matching) {
        // An id without a visual group falls in no burst section.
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
        // The number is the group's place among all visual groups, so filtering leaves gaps: if
        // only the first and third match, they are numbered 1 and 3.
        BurstSection section { .group = group, .number = int(i + 1) };
        QList<QString> others;
        // Kept matches come first, and each part keeps the matching order: a, b, c with only b
        // kept gives b, a, c.
        for (const QString &id : *matches)
            (kept(id) ? section.photoIDs : others).append(id);
        section.photoIDs += others;
        // Kept ids are taken from the whole group, including photos that don't match.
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
            // Counts each of the scene's photos that has an entry, whether or not it matches.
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
    const QList<PhotoGroup> &groups = m_job ? m_job->groups : QList<PhotoGroup>();
    // Which groups hold two formal portraits depends on the groups and the photos alone, not on the
    // decisions: found again only when either differs.
    if (m_portraitGroups && m_portraitGroups->groups == groups && m_portraitGroups->photos == m_photos) {
        // Equal values are taken too, so that later ones copied from them compare at once.
        m_portraitGroups->groups = groups;
        m_portraitGroups->photos = m_photos;
    } else {
        m_portraitGroups = PortraitGroups { .groups = groups, .photos = m_photos };
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (groups[i].photos.size() < 2)
                continue;
            const auto portraits = std::count_if(
                groups[i].photos.cbegin(), groups[i].photos.cend(), [this](const QString &id) {
                    const auto photo = m_photos.constFind(id);
                    return photo != m_photos.cend() && SceneSelection::formal(*photo);
                });
            if (portraits >= 2)
                m_portraitGroups->places.append(i);
        }
    }
    QList<PhotoGroup> listed;
    // The places are indexes into a group list equal to `groups`, so they fit it. Without a job
    // that list is empty and so are the places, which is why the loop can use `m_job` unchecked.
    for (const qsizetype place : std::as_const(m_portraitGroups->places)) {
        const PhotoGroup &group = groups[place];
        bool keepsOne = false;
        bool available = false;
        for (const QString &id : group.photos) {
            // A photo without a status counts as not kept.
            keepsOne = keepsOne || statusByID.value(id, GalleryStatus::exclude) == GalleryStatus::keep;
            const auto decision = m_job->decisions.find(id);
            const bool excluded
                = decision != m_job->decisions.end() && decision->second == ManualChoice::exclude;
            // A photo the job no longer holds is not known to be unreadable.
            const auto photo = m_photos.constFind(id);
            const bool unreadable = photo != m_photos.cend() && photo->error;
            available = available || (!excluded && !unreadable);
        }
        // Listed when nothing is kept but something still could be. Of three photos with none
        // kept, two excluded and one readable and undecided list the group; if the third is
        // excluded or unreadable too, it is left out.
        if (!keepsOne && available)
            listed.append(group);
    }
    cachedUnkeptPortraitGroups = listed;
    return listed;
}
