/*
 * Computes from a header walk how many bytes of coefficients a JPEG read in several scans keeps in
 * memory, summing the blocks of each component. ImageSource compares the result with its limit and
 * passes it to LargeDecodePermit before decoding.
 */
#include "imaging/JpegCoefficientBuffer.h"

#include <algorithm>

namespace JpegCoefficientBuffer {

namespace {

constexpr int blockSide = 8; // pixels
constexpr qint64 blockBytes = 64 * 2; // coefficients of 2 bytes

// SOF2, SOF6, SOF10 and SOF14.
bool progressive(quint8 marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

qint64 roundUp(qint64 a, qint64 multiple)
{
    return ceilDiv(a, multiple) * multiple;
}

} // namespace

qint64 bytes(const JpegMarkers::Walk &header)
{
    if (!header.frame)
        return 0;
    const JpegMarkers::Frame &frame = *header.frame;
    // A sequential frame counts too when its first scan names fewer components than the frame has,
    // such as 1 of 3.
    const bool severalScans
        = progressive(frame.marker) || header.firstScanComponents < frame.components.size();
    if (!severalScans)
        return 0;
    int maxHorizontal = 1, maxVertical = 1;
    for (const JpegMarkers::Sampling &s : frame.components) {
        maxHorizontal = std::max(maxHorizontal, s.horizontal);
        maxVertical = std::max(maxVertical, s.vertical);
    }
    qint64 blocks = 0;
    for (const JpegMarkers::Sampling &s : frame.components) {
        // At 4:2:0, 100 x 100 pixels give the first component ceil(200 / 16) = 13 blocks a side,
        // rounded up to 14, and the others 7: 196 + 49 + 49 = 294 blocks, or 37632 bytes.
        const qint64 across = roundUp(
            ceilDiv(qint64(frame.size.width()) * s.horizontal, blockSide * maxHorizontal), s.horizontal);
        const qint64 down
            = roundUp(ceilDiv(qint64(frame.size.height()) * s.vertical, blockSide * maxVertical), s.vertical);
        blocks += across * down;
    }
    return blocks * blockBytes;
}

} // namespace JpegCoefficientBuffer
