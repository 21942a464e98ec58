/*
 * Turns the gallery's current filters into an export scope and a name for it, and picks the photos
 * that a given scope takes. The first two methods start from galleryKey(), while exportPhotos
 * relies only on the scope passed in and the desk's lookup tables. Photos come out in the order of
 * orderedPhotoIDs.
 */
#include "workspace/Desk.h"

#include "model/FilePath.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "workspace/ExportScopes.h"

ExportScope Desk::currentExportScope() const
{
    return ExportScopes::scope(galleryKey());
}

QString Desk::exportScopeName() const
{
    GalleryFilterKey filters = galleryKey();
    // Any search text names the filters as mixed, white space included.
    filters.query = m_query;
    return ExportScopes::name(filters);
}

// A photo must meet each criterion that is set, but one matching value is enough within topics or
// formats. An unset or empty criterion lets it through.
QList<Photo> Desk::exportPhotos(const ExportScope &scope, const std::optional<QSet<QString>> &in) const
{
    const auto passesTopics = [&](const QString &id) {
        const QList<Topic> tags = tagsByID.value(id);
        if (tags.isEmpty())
            return scope.topics.contains(Topic::untagged);
        return std::any_of(
            tags.begin(), tags.end(), [&](Topic topic) { return scope.topics.contains(topic); });
    };
    // One matching original suffices. Extensions are upper-cased first, so scope.formats must hold
    // upper-case names.
    const auto passesFormats = [&](const Photo &photo) {
        const QList<OriginalFile> files = originals(photo);
        return std::any_of(files.begin(), files.end(), [&](const OriginalFile &file) {
            return scope.formats.contains(FilePath::extension(file.path).toUpper());
        });
    };
    // Reads *scope.color unchecked, so call it only when a color is set.
    const auto passesColor = [&](const QString &id) {
        if (!m_job || !m_job->finderColors)
            return false;
        const auto color = m_job->finderColors->find(id);
        return color != m_job->finderColors->end() && color->second == *scope.color;
    };

    QList<Photo> taken;
    for (const QString &id : orderedPhotoIDs) {
        if (in && !in->contains(id))
            continue;
        const auto photo = m_photos.constFind(id);
        // Photos with a read error are left out whatever the scope.
        if (photo == m_photos.cend() || photo->error)
            continue;
        if (scope.status) {
            const auto status = statusByID.constFind(id);
            if (status == statusByID.cend() || *status != *scope.status)
                continue;
        }
        if (!ExportScopes::passes(scope.rating, m_job ? rating(*m_job, id) : 0))
            continue;
        if (scope.color && !passesColor(id))
            continue;
        if (scope.burstsOnly && !runByPhoto.contains(id))
            continue;
        if (scope.similarOnly && !visualMatchIDs.contains(id))
            continue;
        if (!scope.topics.empty() && !passesTopics(id))
            continue;
        if (!scope.formats.isEmpty() && !passesFormats(*photo))
            continue;
        taken.append(*photo);
    }
    return taken;
}
