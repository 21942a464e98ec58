#pragma once

#include "model/OriginalFile.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// One original listed at import, an entry of a job's work list. Its identity is `path`, relative to the
// job's root folder with components joined by "/"; it becomes the photo id once scanned. `size` is in
// bytes (0 when the file system reports none), `modified` in seconds since 2001-01-01 UTC.
struct InputPhoto {
    QString path;
    qint64 size = 0;
    double modified = 0;
    std::optional<OriginalFile> rawCompanion; // the RAW file paired with this JPEG

    bool operator==(const InputPhoto &) const = default;
};

nlohmann::json toJson(const InputPhoto &input);
InputPhoto readInputPhoto(const JsonIn &in);
