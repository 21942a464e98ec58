#pragma once

#include <QByteArrayView>

#include <optional>

// The standard picture formats the program tells apart by content (the uniform type of a file, not its
// name). HEIC and HEIF are distinct types: HEIC is the HEVC-coded flavour of the HEIF container.
enum class ImageType { jpeg, png, heic, heif, tiff, webp };

// The type of a picture from its first bytes (at least 12; up to the end of the HEIF "ftyp" box to tell
// HEIC from HEIF by brand), or nothing when it is none of the types above. Pure; any thread.
std::optional<ImageType> sniffImageType(QByteArrayView head);
