/*
 * Writes a mark as JSON with its photo id and a nested face object, and reads both back by the
 * same keys.
 */
#include "model/PriorityFaceReference.h"

#include "model/Json.h"

nlohmann::json toJson(const PriorityFaceReference &reference)
{
    return { { "photoID", toJson(reference.photoID) }, { "face", toJson(reference.face) } };
}

PriorityFaceReference readPriorityFaceReference(const JsonIn &in)
{
    return PriorityFaceReference {
        .photoID = in.get<QString>("photoID"),
        .face = readFace(in.at("face")),
    };
}
