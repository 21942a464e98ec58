#include "imaging/JpegMarkers.h"

namespace JpegMarkers {

namespace {

constexpr quint8 markerStart = 0xFF;
constexpr quint8 startOfImage = 0xD8;
constexpr quint8 endOfImage = 0xD9;
constexpr quint8 startOfScan = 0xDA;
constexpr int largestSamplingFactor = 4;

bool standalone(quint8 marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// SOF0 to SOF15 apart from DHT, JPG and DAC.
bool startsFrame(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<int> word(ByteReader &bytes, qint64 at)
{
    const std::optional<quint8> high = bytes.at(at);
    const std::optional<quint8> low = bytes.at(at + 1);
    if (!high || !low)
        return std::nullopt;
    return int(*high) << 8 | *low;
}

// The frame header of `marker`, whose code is at `at` and whose segment is `length` long.
std::optional<Frame> readFrame(ByteReader &bytes, quint8 marker, qint64 at, int length)
{
    // Length, precision, height, width, component count, then three bytes a component: its id, its
    // sampling factors (horizontal in the high half), its quantisation table.
    const std::optional<int> height = word(bytes, at + 4);
    const std::optional<int> width = word(bytes, at + 6);
    const std::optional<quint8> count = bytes.at(at + 8);
    if (!height || !width || !count || *count < 1 || length != 8 + 3 * *count)
        return std::nullopt;
    Frame frame { marker, QSize(*width, *height), {} };
    for (int c = 0; c < *count; ++c) {
        const std::optional<quint8> factors = bytes.at(at + 10 + 3 * c);
        if (!factors)
            return std::nullopt;
        const Sampling sampling { *factors >> 4, *factors & 0x0F };
        const auto valid = [](int factor) { return factor >= 1 && factor <= largestSamplingFactor; };
        if (!valid(sampling.horizontal) || !valid(sampling.vertical))
            return std::nullopt;
        frame.components.append(sampling);
    }
    return frame;
}

} // namespace

std::optional<Walk> walk(ByteReader &bytes, qint64 start, Extent extent, const SegmentVisitor &visit)
{
    if (bytes.at(start) != markerStart || bytes.at(start + 1) != startOfImage)
        return std::nullopt;
    Walk found;
    qint64 pos = start + 2;
    bool inScan = false;
    for (;;) {
        // The next marker: straight here between segments, anywhere further on inside scan data.
        qint64 fill = pos;
        if (inScan) {
            fill = bytes.indexOf(QByteArrayView("\xFF", 1), pos);
            if (fill < 0)
                return std::nullopt;
        } else if (bytes.at(pos) != markerStart) {
            return std::nullopt;
        }
        qint64 i = fill + 1;
        std::optional<quint8> marker = bytes.at(i);
        while (marker == markerStart)
            marker = bytes.at(++i);
        if (!marker)
            return std::nullopt;
        if ((inScan && *marker == 0x00) || standalone(*marker)) {
            pos = i + 1;
            continue;
        }
        if (*marker == startOfImage)
            return std::nullopt;
        if (*marker == endOfImage) {
            if (!inScan)
                return std::nullopt;
            found.endOfImage = i;
            return found;
        }
        const std::optional<int> length = word(bytes, i + 1);
        if (!length || *length < 2 || i + 1 + *length > bytes.size())
            return std::nullopt;
        const qint64 next = i + 1 + *length;
        if (visit)
            visit(Segment { *marker, i - 1, next });
        if (startsFrame(*marker) && !found.frame) {
            found.frame = readFrame(bytes, *marker, i, *length);
            if (!found.frame)
                return std::nullopt;
        }
        inScan = *marker == startOfScan;
        if (inScan && found.firstScanData < 0) {
            // Length, then the number of components the scan holds.
            if (*length < 3)
                return std::nullopt;
            found.firstScanComponents = bytes.at(i + 3).value_or(0);
            found.firstScanData = next;
            if (extent == Extent::header)
                return found;
        }
        pos = next;
    }
}

} // namespace JpegMarkers
