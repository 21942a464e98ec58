/*
 * Turns a face into a JSON object and back under the same keys. The box and the hint are written
 * and read as plain values, while the eight other fields go through the optional helpers in both
 * directions.
 */
#include "model/Face.h"

#include "model/Json.h"

nlohmann::json toJson(const Face &face)
{
    nlohmann::json out = {
        { "x", face.x },
        { "y", face.y },
        { "w", face.w },
        { "h", face.h },
        { "eyeHint", face.eyeHint },
    };
    putOptional(out, "refinedEye", face.refinedEye);
    putOptional(out, "eyeOpenness", face.eyeOpenness);
    putOptional(out, "yaw", face.yaw);
    // The hash stays an integer on both sides: a double holds only 53 bits exactly, and a changed
    // bit would make the face unequal to its stored reference.
    putOptional(out, "appearance", face.appearance);
    putOptional(out, "detail", face.detail);
    putOptional(out, "eyeObstruction", face.eyeObstruction);
    putOptional(out, "pitch", face.pitch);
    putOptional(out, "mouthOpening", face.mouthOpening);
    return out;
}

Face readFace(const JsonIn &in)
{
    // A field missing here or in `toJson` would come back absent, and a face that had it would no
    // longer equal itself after a reload.
    return Face {
        .x = in.get<double>("x"),
        .y = in.get<double>("y"),
        .w = in.get<double>("w"),
        .h = in.get<double>("h"),
        .eyeHint = in.get<bool>("eyeHint"),
        .refinedEye = in.getOptional<QString>("refinedEye"),
        .eyeOpenness = in.getOptional<double>("eyeOpenness"),
        .yaw = in.getOptional<double>("yaw"),
        .appearance = in.getOptional<quint64>("appearance"),
        .detail = in.getOptional<double>("detail"),
        .eyeObstruction = in.getOptional<bool>("eyeObstruction"),
        .pitch = in.getOptional<double>("pitch"),
        .mouthOpening = in.getOptional<double>("mouthOpening"),
    };
}
