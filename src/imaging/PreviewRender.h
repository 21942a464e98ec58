#pragma once

#include "imaging/PreviewSource.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class PreviewDisk;

// The render step of one preview: finds the picture in the cheapest place that holds it, hands it over,
// then writes a fresh decode back to the disk cache.
//
// Where it looks, by size (the same file: the scan-time preview is the original itself):
//
//     thumbnail: disk file, scan-time preview at 540 (written back), original at 540 (written back)
//     fit:       scan-time preview at 1280 (never written back), disk file, original at 1280 (written back)
//     detail:    disk file, original at 4800 (written back)
//
// For the same file the disk cache is neither read nor written, and the original is decoded again only
// for `detail` (the other sizes already tried it as the scan-time preview). An 8-bit grey picture is
// delivered as 32-bit RGB, converted once here rather than in every paint.
//
// Thread contract: runs on the caller's thread (a render thread of the preview caches) and touches only
// its arguments, the disk cache (which locks itself) and the decoder.
namespace PreviewRender {

// Decodes a picture file to an upright bitmap of at most maxSize pixels on its long side, or nothing.
using Decode = std::function<std::optional<QImage>(const QString &file, int maxSize)>;
using Deliver = std::function<void(std::optional<QImage>)>;

// `deliver` is called exactly once, with the picture or nothing, and before any disk write, so that
// waiting views never wait for the JPEG encoding.
void run(const PreviewSource &source, PreviewSize size, const QString &key, PreviewDisk &disk,
    const Decode &decode, const Deliver &deliver);

} // namespace PreviewRender
