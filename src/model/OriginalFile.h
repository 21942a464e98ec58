#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// One file on disk: its path relative to the job's root folder (components joined by "/"), its byte
// size and its modification date (seconds since 2001-01-01 UTC). Equal, and hashing alike, when all
// three are equal.
struct OriginalFile {
    QString path;
    qint64 size = 0;
    double modified = 0;

    bool operator==(const OriginalFile &) const = default;
};

size_t qHash(const OriginalFile &file, size_t seed) noexcept;

nlohmann::json toJson(const OriginalFile &file);
OriginalFile readOriginalFile(const JsonIn &in);

// A photo's or original's path as a job stores it: a text that stays inside the job's root folder
// (FilePath::staysInside). Every path the program writes is one; any other fails the read, naming it,
// so that no later step can be led outside the folders it works in.
QString readPhotoPath(const JsonIn &in);
