#pragma once

#include "imaging/ByteReader.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

// Finding the largest JPEG stream stored inside a RAW file by walking its bytes (JpegMarkers::walk). The
// file is read in bounded ranges, never mapped. Pure apart from reading the file; any thread.
namespace RawPhotos {

// Limits of the walk.
inline constexpr qint64 embeddedScanMaxFileSize = 536'870'912; // larger files are not scanned
inline constexpr int embeddedScanMaxCandidates = 96; // start-of-image markers examined
inline constexpr qsizetype embeddedMinStreamLength = 4'097; // bytes
inline constexpr int embeddedMaxSide = 20'000; // pixels, either side
inline constexpr int embeddedMinLongSide = 480; // pixels

// Offset and length, in bytes, of a JPEG stream inside its container.
struct ByteRange {
    qsizetype offset = 0;
    qsizetype length = 0;
    bool operator==(const ByteRange &) const = default;
};

// The qualifying stream of the largest pixel area (the first on a tie), walked marker by marker with
// every read bounds-checked: it must start a frame, reach its scan and end with its own end-of-image
// marker, be at least embeddedMinStreamLength long and measure 1...20000 pixels a side with a long side
// of at least 480. Nothing when no stream qualifies.
std::optional<ByteRange> largestEmbeddedJPEGStream(ByteReader &bytes);
std::optional<ByteRange> largestEmbeddedJPEGStream(QByteArrayView data);

// That stream of the file decoded, long side at most maxSize and turned upright by the RAW's own
// orientation (embedded streams seldom carry their own; when LibRaw can't tell the RAW's, the stream's
// own is used). Nothing for files of 3 bytes or fewer or above embeddedScanMaxFileSize.
std::optional<QImage> embeddedJPEG(const QString &path, int maxSize);

} // namespace RawPhotos
