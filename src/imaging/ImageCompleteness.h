#pragma once

#include "imaging/ImageType.h"

#include <QString>

// Whether the first image of a picture file is stored whole: for JPEG, its scan data reaches an
// end-of-image marker; for PNG, the chunks reach IEND inside the file; for WebP, the file holds the
// whole RIFF body. A download or copy broken off mid-file fails, where a decoder would quietly fill the
// missing part with grey. TIFF, HEIC and HEIF are left to their decoders, which refuse damaged data
// themselves. Reads the file; never throws; any thread.
bool firstImageComplete(const QString &path, ImageType type);
