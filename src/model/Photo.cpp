/*
 * Turns a photo into one flat JSON object and back. Each value travels under the same key in both
 * functions, so a new field needs a line in each as well as its declaration. Plain fields are
 * written every time and required on reading, while optional ones may be missing, which keeps "not
 * known" apart from false, zero or an empty list.
 */
#include "model/Photo.h"

#include "model/Json.h"

nlohmann::json toJson(const Photo &photo)
{
    // The order of the keys doesn't matter here, since nlohmann::json keeps an object's keys
    // sorted. The fingerprint goes out as an unsigned integer, not a double, so all its 64 bits
    // survive.
    nlohmann::json out = {
        { "path", toJson(photo.path) },
        { "size", photo.size },
        { "modified", photo.modified },
        { "camera", toJson(photo.camera) },
        { "width", photo.width },
        { "height", photo.height },
        { "preview", toJson(photo.preview) },
        { "fingerprint", photo.fingerprint },
        { "blocks", toJson(photo.blocks) },
        { "sharpness", photo.sharpness },
        { "clipped", photo.clipped },
        { "monochrome", photo.monochrome },
        { "stillHint", photo.stillHint },
        { "faces", toJson(photo.faces) },
        { "visionFailed", photo.visionFailed },
    };
    // From here on a key is present only when its field is set. A set false still counts:
    // useGroupEyes = false is written and comes back as false, not as absent.
    putOptional(out, "groupEyesChecked", photo.groupEyesChecked);
    putOptional(out, "useGroupEyes", photo.useGroupEyes);
    putOptional(out, "captured", photo.captured);
    putOptional(out, "animals", photo.animals);
    putOptional(out, "error", photo.error);
    putOptional(out, "topics", photo.topics);
    putOptional(out, "technical", photo.technical);
    putOptional(out, "topicRevision", photo.topicRevision);
    putOptional(out, "naturalLightBoundary", photo.naturalLightBoundary);
    putOptional(out, "momentHints", photo.momentHints);
    putOptional(out, "likelyUnintendedSurface", photo.likelyUnintendedSurface);
    putOptional(out, "portraitFramingChecked", photo.portraitFramingChecked);
    putOptional(out, "decorHasPeople", photo.decorHasPeople);
    putOptional(out, "rawCompanion", photo.rawCompanion);
    return out;
}

// Both the photo's own path and the one inside rawCompanion pass readPhotoPath, so either of them
// leading outside the job's folder fails the whole read.
Photo readPhoto(const JsonIn &in)
{
    // Designated initializers must follow the order of declaration in Photo, which is why the
    // group-eye fields come before the path. A field left out here would still compile and
    // silently keep its default.
    return Photo {
        .groupEyesChecked = in.getOptional<bool>("groupEyesChecked"),
        .useGroupEyes = in.getOptional<bool>("useGroupEyes"),
        .path = readPhotoPath(in.at("path")),
        .size = in.get<qint64>("size"),
        .modified = in.get<double>("modified"),
        .captured = in.getOptional<double>("captured"),
        .camera = in.get<QString>("camera"),
        .width = in.get<int>("width"),
        .height = in.get<int>("height"),
        .preview = in.get<QString>("preview"),
        .fingerprint = in.get<quint64>("fingerprint"),
        .blocks = in.get<QList<int>>("blocks"),
        .sharpness = in.get<double>("sharpness"),
        .clipped = in.get<double>("clipped"),
        .monochrome = in.get<bool>("monochrome"),
        .stillHint = in.get<bool>("stillHint"),
        .faces = in.at("faces").list(readFace),
        .animals = in.optional("animals", [](const JsonIn &list) { return list.list(readAnimalSubject); }),
        .visionFailed = in.get<bool>("visionFailed"),
        .error = in.getOptional<QString>("error"),
        .topics = in.getOptional<QList<Topic>>("topics"),
        .technical = in.optional("technical", readTechnicalEvidence),
        .topicRevision = in.getOptional<int>("topicRevision"),
        .naturalLightBoundary = in.getOptional<bool>("naturalLightBoundary"),
        .momentHints = in.getOptional<QList<WeddingMoment>>("momentHints"),
        .likelyUnintendedSurface = in.getOptional<bool>("likelyUnintendedSurface"),
        .portraitFramingChecked = in.getOptional<bool>("portraitFramingChecked"),
        .decorHasPeople = in.getOptional<bool>("decorHasPeople"),
        .rawCompanion = in.optional("rawCompanion", readOriginalFile),
    };
}
