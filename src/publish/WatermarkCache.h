#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Logo pictures of image watermarks, decoded and scaled once per file and output width, so that a batch
// decodes each logo once per target width.
//
// Entries are keyed by "<path>#<maxWidth rounded half away from zero>" and kept in one process-wide cache
// of at most `capacityBytes` of pixels (the least recently used entry goes first). An entry never
// changes: a logo file edited on disk keeps its cached picture for the same path and width.
//
// A logo is decoded through the bounded decode of every picture (Intake::thumbnail, which refuses
// pictures claiming a huge size), no larger than the width it is drawn at, and one logo file is never
// decoded twice at the same time: a call that misses the cache while another decodes the same file waits
// for that decode, then looks again.
//
// Thread contract: any thread, several at once; one mutex guards the cache and the files in decoding.
namespace WatermarkCache {

inline constexpr qsizetype capacityBytes = 64 * 1024 * 1024;

QString key(const QString &path, double maxWidth);

// The size a logo of `upright` pixels is made for a width: a factor min(maxWidth ÷ width, 1) on both
// sides, each rounded half away from zero, at least 1. Logos are only ever made smaller.
QSize scaledSize(QSize upright, double maxWidth);

// The logo at `path` in sRGB with its transparency at scaledSize, decoded at no larger a long side
// than that size needs; none when the file can't be opened (PictureFile), its claim is refused, it is
// not stored whole (imaging/ImageCompleteness.h) or it can't be decoded.
std::optional<QImage> decodeLogo(const QString &path, double maxWidth);

// Path and width in, logo out: decodeLogo, or a stand-in of a test.
using Decode = std::function<std::optional<QImage>(const QString &path, double maxWidth)>;

// The logo for `maxWidth` from the cache, or decoded by `decode` and cached. None when it can't be
// decoded; failures are not cached, so a later call tries the file again.
std::optional<QImage> image(const QString &path, double maxWidth, const Decode &decode = decodeLogo);

} // namespace WatermarkCache
