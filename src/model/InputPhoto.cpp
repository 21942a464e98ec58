/*
 * Converts an InputPhoto to and from a JSON object with four keys; "rawCompanion" is left out when
 * there is no RAW file, and reading takes a missing or null one as absent.
 */
#include "model/InputPhoto.h"

#include "model/Json.h"

nlohmann::json toJson(const InputPhoto &input)
{
    nlohmann::json out = {
        { "path", toJson(input.path) },
        { "size", input.size },
        { "modified", input.modified },
    };
    putOptional(out, "rawCompanion", input.rawCompanion);
    return out;
}

InputPhoto readInputPhoto(const JsonIn &in)
{
    return InputPhoto {
        .path = readPhotoPath(in.at("path")),
        .size = in.get<qint64>("size"),
        .modified = in.get<double>("modified"),
        .rawCompanion = in.optional("rawCompanion", readOriginalFile),
    };
}
