#pragma once

#include "model/AnimalSubject.h"
#include "model/Face.h"
#include "model/OriginalFile.h"
#include "model/TechnicalEvidence.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// One scanned original. Its identity in every list and map is `path`, the photo id: the original's path
// relative to the job's root folder, components joined by "/". Dates are seconds since 2001-01-01 UTC;
// `captured` is the camera's wall clock read as if it were UTC. Sizes are pixels of the upright image.
// Fields are in the stored document's declaration order; optionals are absent unless set.
struct Photo {
    std::optional<bool> groupEyesChecked; // the high-resolution group-eye check has run
    std::optional<bool> useGroupEyes; // the faces' refined eye verdicts are to be used
    QString path;
    qint64 size = 0; // bytes of the original, as listed at import
    double modified = 0;
    std::optional<double> captured;
    QString camera; // model and body serial, those present, joined by one space
    int width = 0;
    int height = 0;
    QString preview; // file name of the scan preview in the project's preview folder
    quint64 fingerprint = 0; // 64-bit difference hash of the frame's luminance
    QList<int> blocks; // 8 x 8 cells from the top left, mean R, G, B each (192 values), or empty
    double sharpness = 0; // mean absolute Laplacian of the luminance, 0 to 255 scale
    double clipped = 0; // 0 to 1
    bool monochrome = false;
    bool stillHint = false;
    QList<Face> faces; // left to right: by x, then y, w, h
    std::optional<QList<AnimalSubject>> animals;
    bool visionFailed = false;
    std::optional<QString> error; // why the original couldn't be read; the photo is then unreadable
    std::optional<QList<Topic>> topics;
    std::optional<TechnicalEvidence> technical;
    std::optional<int> topicRevision;
    std::optional<bool> naturalLightBoundary;
    std::optional<QList<WeddingMoment>> momentHints;
    std::optional<bool> likelyUnintendedSurface;
    std::optional<bool> portraitFramingChecked;
    std::optional<bool> decorHasPeople;
    std::optional<OriginalFile> rawCompanion; // the other file of a RAW + JPEG pair

    bool operator==(const Photo &) const = default;
};

nlohmann::json toJson(const Photo &photo);
Photo readPhoto(const JsonIn &in);
