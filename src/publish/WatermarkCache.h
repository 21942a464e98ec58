#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Logo pictures of image watermarks, decoded and scaled once per file and output width, so that a batch
// decodes each logo once per target width.
//
// Entries are keyed by "<path>#<maxWidth rounded half away from zero>" and kept in one process-wide cache
// of at most `capacityBytes` of pixels (the least recently used entry goes first). An entry never
// changes: a logo file edited on disk keeps its cached picture for the same path and width.
//
// Thread contract: any thread, several at once; one mutex guards the cache (two simultaneous misses for
// one key may both decode the file; the later store wins).
namespace WatermarkCache {

inline constexpr qsizetype capacityBytes = 64 * 1024 * 1024;

QString key(const QString &path, double maxWidth);

// The logo at `path` in sRGB with its transparency, made smaller (never larger) so that it is at most
// `maxWidth` pixels wide: a factor min(maxWidth ÷ width, 1) on both sides, each rounded, at least 1.
// None when the file can't be decoded; failures are not cached, so a later call tries the file again.
std::optional<QImage> image(const QString &path, double maxWidth);

} // namespace WatermarkCache
