/*
 * Writes a people group as JSON and reads it back under the same four keys; the stored id replaces
 * the random default, so the group keeps its identity.
 */
#include "model/PeopleGroup.h"

#include "model/Json.h"

nlohmann::json toJson(const PeopleGroup &group)
{
    return {
        { "id", toJson(group.id) },
        { "name", toJson(group.name) },
        { "photos", toJson(group.photos) },
        { "confirmed", group.confirmed },
    };
}

PeopleGroup readPeopleGroup(const JsonIn &in)
{
    return PeopleGroup {
        .id = in.get<QUuid>("id"),
        .name = in.get<QString>("name"),
        .photos = in.get<QList<QString>>("photos"),
        .confirmed = in.get<bool>("confirmed"),
    };
}
