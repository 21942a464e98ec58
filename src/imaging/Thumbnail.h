#pragma once

#include <QImage>
#include <QString>

#include <optional>

class ImageSource;

// The one decoding entry of the program: any picture file, standard or RAW, to an upright bitmap whose
// long side is at most maxSize pixels (never enlarged), or nothing when it can't be decoded. Safe from
// any number of threads at once; decoding runs on the caller's thread.
namespace Intake {

// RAW files (by extension) go through the RAW cascade only, never the standard decoders. Nothing for a
// file whose name on disk is not valid UTF-8 (model/FileNameEncoding.h).
std::optional<QImage> thumbnail(const QString &path, int maxSize);

// The first image of a source the caller opened. Its type is not tested here: callers that need the
// content to match the file name ask RawPhotos::matchesStandardType first.
std::optional<QImage> thumbnail(const ImageSource &source, int maxSize);

} // namespace Intake
