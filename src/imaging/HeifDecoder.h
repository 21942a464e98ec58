#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// HEIC and HEIF pictures through libheif (Qt has no reader for them on Linux). Each call owns its own
// libheif context, so any number of threads may decode at once. Sizes are in pixels.
namespace HeifDecoder {

// The primary image, turned as its container says (rotation and mirror boxes), shrunk smoothly to a long
// side of at most maxSize, tagged with the colour space of its ICC profile when it has one; nothing when
// libheif can't decode it.
std::optional<QImage> decode(const QString &path, int maxSize);
std::optional<QImage> decode(const QByteArray &data, int maxSize);

// The primary image's size as stored, before its container's turn.
std::optional<QSize> pixelSize(const QString &path);
std::optional<QSize> pixelSize(const QByteArray &data);

// The primary image's size as shown: after its container's rotation and mirror boxes.
std::optional<QSize> uprightSize(const QString &path);

} // namespace HeifDecoder
