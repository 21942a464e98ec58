#pragma once

#include "imaging/ByteReader.h"

#include <QSize>

#include <functional>
#include <optional>

// The one walk over a JPEG stream's markers, shared by the search for previews embedded in RAW files
// and the check that a JPEG file is stored whole. Every read is bounds-checked; the walk steps over
// fill bytes (0xFF runs), standalone markers (0x01, RST0-7) and, inside entropy-coded data, stuffed
// 0xFF 0x00 bytes and restart markers.
//
// Malformed streams, all refused: a start-of-image marker inside the stream, an end-of-image marker
// before any scan data, a segment length below 2 or reaching past the data, anything other than a
// marker where one is due, a stream that ends before its end-of-image marker.
//
// Thread contract: pure apart from the reader it is given.
namespace JpegMarkers {

// How far a walk goes.
enum class Extent {
    header, // to the first scan's entropy-coded data
    stream, // to the stream's end-of-image marker
};

// What the walk of one stream found.
struct Walk {
    std::optional<QSize> frameSize; // of the first baseline, extended, progressive or lossless frame
    qint64 firstScanData = -1; // offset of the first byte after the first start-of-scan segment
    qint64 endOfImage = -1; // offset of the 0xD9 ending the stream (Extent::stream only)
};

// One segment with a length field, as the walk passes it.
struct Segment {
    quint8 marker = 0; // the code after 0xFF (0xE1 for APP1, 0xDA for start of scan ...)
    qint64 start = 0; // offset of the 0xFF just before the code; fill bytes before that one excluded
    qint64 end = 0; // offset just past the segment; its content runs from start + 4 to end
};

// Called for each segment in stream order, before the walk looks past it; a walk that fails later
// has still reported the segments it passed.
using SegmentVisitor = std::function<void(const Segment &)>;

// Walks the stream whose start-of-image marker (0xFF 0xD8) is at `start`. Nothing when the stream is
// malformed, when no scan is reached, and for Extent::stream when it does not end with an end-of-image
// marker straight after scan data.
std::optional<Walk> walk(ByteReader &bytes, qint64 start, Extent extent, const SegmentVisitor &visit = {});

} // namespace JpegMarkers
