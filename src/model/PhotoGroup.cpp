/*
 * Stores a photo group as JSON and restores it with its saved id, so records keyed by it still
 * match.
 */
#include "model/PhotoGroup.h"

#include "model/Json.h"

nlohmann::json toJson(const PhotoGroup &group)
{
    return { { "id", toJson(group.id) }, { "photos", toJson(group.photos) } };
}

PhotoGroup readPhotoGroup(const JsonIn &in)
{
    return PhotoGroup {
        .id = in.get<QUuid>("id"),
        .photos = in.get<QList<QString>>("photos"),
    };
}
