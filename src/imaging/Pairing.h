#pragma once

#include "model/InputPhoto.h"

#include <QList>
#include <QString>

// Folding the RAW file and the JPEG of one shot into one photo: the JPEG stays in the list and carries the
// RAW file as its `rawCompanion`. Paths are relative to the project root, components joined by "/".
namespace RawPhotos {

// What a file says about the shot it belongs to.
struct Capture {
    QString camera; // camera model, trimmed and lower-cased; empty when absent
    QString serial; // body serial number as stored; empty when absent
    QString timestamp; // Exif capture date, "|", Exif sub-seconds; missing parts empty
    bool recognized = false; // the file's properties carry a pixel width

    bool operator==(const Capture &) const = default;
};

// The capture identity of a file; empty and not recognised when the file can't be read.
Capture capture(const QString &file);

// The two passes that look for pairs: files side by side in one folder, then files in sibling folders
// named for their format (.../RAW and .../JPG or .../JPEG).
enum class PairingPass { strict, folder };

// Whether a RAW file and a JPEG, both matched by name, belong to the same shot by what they say of it.
// The RAW file's container is tested separately, by pair().
bool sameShot(const Capture &raw, const Capture &jpeg, PairingPass pass);

// The photos of a list of picture files. When the list holds no RAW file it comes back unchanged;
// otherwise every companion is recomputed: a RAW file and a JPEG with the same name in one folder (name
// compared without case), or in sibling RAW/ and JPG/ folders, that are the same shot become one photo.
// A name shared by three or more files pairs nothing. Unreadable files never pair. Reads only the files
// of candidate pairs, each once; never fails; any thread.
QList<InputPhoto> pair(const QList<InputPhoto> &files, const QString &root);

} // namespace RawPhotos
