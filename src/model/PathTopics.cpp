/*
 * Works out the topics a path names, for one path or for a whole job in a single pass.
 */
#include "model/PathTopics.h"

#include "model/Photo.h"
#include "model/ShootingTypeTopics.h"
#include "model/WeddingMomentVocabulary.h"

PathTopics pathTopics(ShootingType type, const QString &path)
{
    return { WeddingMoments::namedTopics(path), namedSubjects(type, path) };
}

QHash<QString, PathTopics> pathTopicsByID(ShootingType type, const QList<Photo> &photos)
{
    QHash<QString, PathTopics> result;
    result.reserve(photos.size());
    QHash<QString, std::set<Topic>> folders; // the photos of a job share a few folders
    for (const Photo &photo : photos) {
        // Topics depend on type and path alone, so a repeated path would give an equal entry and
        // its searches are skipped.
        if (!result.contains(photo.path))
            result.insert(photo.path,
                { WeddingMoments::namedTopics(photo.path, folders), namedSubjects(type, photo.path) });
    }
    return result;
}
