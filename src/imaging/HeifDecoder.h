#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

class PictureFile;

// HEIC and HEIF pictures through libheif (Qt has no reader for them on Linux). Each call owns its own
// libheif context, so any number of threads may decode at once. A file is read through its opened
// descriptor, never by name. Sizes are in pixels.
namespace HeifDecoder {

// The primary image, turned as its container says (rotation and mirror boxes), shrunk smoothly to a long
// side of at most maxSize, tagged with the colour space of its ICC profile when it has one; nothing when
// libheif can't decode it.
std::optional<QImage> decode(const PictureFile &file, int maxSize);
std::optional<QImage> decode(const QByteArray &data, int maxSize);

// The primary image's size as stored, before its container's turn.
std::optional<QSize> pixelSize(const PictureFile &file);
std::optional<QSize> pixelSize(const QByteArray &data);

// The primary image's size as shown: after its container's rotation and mirror boxes.
std::optional<QSize> uprightSize(const PictureFile &file);
std::optional<QSize> uprightSize(const QByteArray &data);

} // namespace HeifDecoder
