#include "imaging/EmbeddedJpeg.h"

#include "imaging/ImageGeometry.h"
#include "imaging/ImageSource.h"
#include "platform/raw/RawFilter.h"

#include <QByteArray>
#include <QFile>

namespace RawPhotos {

namespace {

constexpr quint8 markerStart = 0xFF;

quint8 byteAt(QByteArrayView data, qsizetype at)
{
    return quint8(data[at]);
}

// The end-of-image offset of the stream starting at `start` (its 0xFF 0xD8), or nothing when the walk
// fails or the stream is no complete picture.
std::optional<qsizetype> walkStream(QByteArrayView data, qsizetype start)
{
    const qsizetype size = data.size();
    qsizetype pos = start + 2;
    bool inScan = false;
    bool frameSeen = false;
    for (;;) {
        if (pos + 1 >= size)
            return std::nullopt;
        qsizetype fill = pos;
        if (inScan) {
            fill = data.indexOf(char(markerStart), pos);
            if (fill < 0)
                return std::nullopt;
        } else if (byteAt(data, pos) != markerStart) {
            return std::nullopt;
        }
        qsizetype i = fill + 1;
        while (i < size && byteAt(data, i) == markerStart)
            ++i;
        if (i >= size)
            return std::nullopt;
        const quint8 marker = byteAt(data, i);
        if (inScan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))) {
            pos = i + 1;
            continue;
        }
        if (marker == 0xD8)
            return std::nullopt;
        if (marker == 0xD9) {
            if (!frameSeen || !inScan || i + 1 - start < embeddedMinStreamLength)
                return std::nullopt;
            return i;
        }
        if (i + 2 >= size)
            return std::nullopt;
        const int length = (int(byteAt(data, i + 1)) << 8) | byteAt(data, i + 2);
        if (length < 2)
            return std::nullopt;
        const qsizetype next = i + 1 + length;
        if (next > size)
            return std::nullopt;
        frameSeen = frameSeen || (marker >= 0xC0 && marker <= 0xC3);
        inScan = marker == 0xDA;
        pos = next;
    }
}

std::optional<qint64> qualifyingArea(QByteArrayView stream)
{
    const QByteArray bytes = QByteArray::fromRawData(stream.data(), stream.size());
    const std::optional<QSize> size = ImageSource::fromData(bytes).pixelSize();
    if (!size)
        return std::nullopt;
    const auto withinLimits = [](int side) { return side >= 1 && side <= embeddedMaxSide; };
    if (!withinLimits(size->width()) || !withinLimits(size->height())
        || longSide(*size) < embeddedMinLongSide)
        return std::nullopt;
    return qint64(size->width()) * size->height();
}

} // namespace

std::optional<ByteRange> largestEmbeddedJPEGStream(QByteArrayView data)
{
    static constexpr char startOfImage[] = { char(0xFF), char(0xD8), char(0xFF) };
    std::optional<ByteRange> best;
    qint64 bestArea = 0;
    qsizetype search = 0;
    for (int candidate = 0; candidate < embeddedScanMaxCandidates; ++candidate) {
        if (search >= data.size())
            break;
        const qsizetype start = data.indexOf(QByteArrayView(startOfImage, 3), search);
        if (start < 0)
            break;
        search = start + 2;
        const std::optional<qsizetype> end = walkStream(data, start);
        if (!end)
            continue;
        const ByteRange range { start, *end + 1 - start };
        const std::optional<qint64> area = qualifyingArea(data.sliced(range.offset, range.length));
        if (area && *area > bestArea) {
            best = range;
            bestArea = *area;
            search = *end + 1;
        }
    }
    return best;
}

std::optional<QImage> embeddedJPEG(const QString &path, int maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 3 || size > embeddedScanMaxFileSize)
        return std::nullopt;
    const uchar *mapped = file.map(0, size);
    QByteArray copied;
    if (!mapped) {
        copied = file.readAll();
        if (copied.size() != size)
            return std::nullopt;
    }
    const QByteArrayView data = mapped ? QByteArrayView(mapped, size) : QByteArrayView(copied);
    const std::optional<ByteRange> range = largestEmbeddedJPEGStream(data);
    if (!range)
        return std::nullopt;
    const ImageSource stream
        = ImageSource::fromData(QByteArray::fromRawData(data.data() + range->offset, range->length));
    if (const std::optional<RawFilter::Properties> raw = RawFilter::properties(path)) {
        if (auto stored = stream.thumbnailAsStored(maxSize))
            return applyOrientation(*stored, raw->orientation);
        return std::nullopt;
    }
    return stream.thumbnail(maxSize);
}

} // namespace RawPhotos
