/*
 * Writes a MomentAnchor as a JSON object and reads it back through typed getters, so a null or
 * mistyped key throws a JsonError just as a missing one does.
 */
#include "model/MomentAnchor.h"

#include "model/Json.h"

nlohmann::json toJson(const MomentAnchor &anchor)
{
    return {
        { "id", toJson(anchor.id) },
        { "time", anchor.time },
        { "camera", toJson(anchor.camera) },
        { "moment", toJson(anchor.moment) },
    };
}

MomentAnchor readMomentAnchor(const JsonIn &in)
{
    return MomentAnchor {
        .id = in.get<QString>("id"),
        .time = in.get<double>("time"),
        .camera = in.get<QString>("camera"),
        .moment = in.get<WeddingMoment>("moment"),
    };
}
