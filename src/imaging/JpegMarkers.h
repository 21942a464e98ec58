#pragma once

#include "imaging/ByteReader.h"

#include <QList>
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
// marker where one is due, a stream that ends before its end-of-image marker; a first frame header
// whose length doesn't match its component count or that gives a sampling factor outside 1 to 4, and a
// start-of-scan segment too short to give its component count.
//
// Thread contract: pure apart from the reader it is given.
namespace JpegMarkers {

// How far a walk goes.
enum class Extent {
    header, // to the first scan's entropy-coded data
    stream, // to the stream's end-of-image marker
};

// One component of a frame: how many of its blocks an interleaved unit holds across and down (1 to 4).
struct Sampling {
    int horizontal = 1;
    int vertical = 1;
    bool operator==(const Sampling &) const = default;
};

// The stream's first frame header (SOF0 to SOF15; 0xC4, 0xC8 and 0xCC are other markers).
struct Frame {
    quint8 marker = 0; // 0xC0 baseline, 0xC2 progressive ...
    QSize size; // as stored; either side may be 0
    QList<Sampling> components; // in frame order, at least one
    bool operator==(const Frame &) const = default;
};

// What the walk of one stream found.
struct Walk {
    std::optional<Frame> frame;
    int firstScanComponents = 0; // components the first start-of-scan segment names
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
