/*
 * The scan looks for start-of-image bytes, walks the markers from each hit, and measures the
 * streams that end properly by decoding their header alone. It keeps just the range of the largest
 * stream, and `embeddedJPEG` then copies and decodes that one range. The file is opened once for
 * the scan and the copy, through the same reader.
 */
#include "imaging/EmbeddedJpeg.h"

#include "imaging/ImageGeometry.h"
#include "imaging/ImageSource.h"
#include "imaging/JpegMarkers.h"
#include "imaging/PictureFile.h"
#include "platform/raw/RawFilter.h"

#include <QByteArray>

namespace RawPhotos {

namespace {

// Baseline, extended, progressive and lossless frames: the kinds a camera stores a preview in.
bool previewFrame(const std::optional<JpegMarkers::Frame> &frame)
{
    return frame && frame->marker >= 0xC0 && frame->marker <= 0xC3;
}

// The stored size of the stream's first image from its header (the segments before its first scan),
// when it lies within the limits.
std::optional<qint64> qualifyingArea(ByteReader &bytes, qint64 start, const JpegMarkers::Walk &walk)
{
    // Copying stops where the first scan's data begins, so measuring a candidate doesn't load its
    // compressed pixels.
    const std::optional<QByteArray> header = bytes.bytes(start, walk.firstScanData - start);
    if (!header)
        return std::nullopt;
    const std::optional<QSize> size = ImageSource::fromData(*header).pixelSize();
    if (!size)
        return std::nullopt;
    const auto withinLimits = [](int side) { return side >= 1 && side <= embeddedMaxSide; };
    // A 640 x 400 image passes, while 470 x 300 fails on its long side.
    if (!withinLimits(size->width()) || !withinLimits(size->height())
        || longSide(*size) < embeddedMinLongSide)
        return std::nullopt;
    return qint64(size->width()) * size->height();
}

} // namespace

std::optional<ByteRange> largestEmbeddedJPEGStream(ByteReader &bytes)
{
    static constexpr char startOfImage[] = { char(0xFF), char(0xD8), char(0xFF) };
    std::optional<ByteRange> best;
    qint64 bestArea = 0;
    qint64 search = 0;
    // Rejected candidates count towards the limit too, which bounds the work on data full of
    // chance matches.
    for (int candidate = 0; candidate < embeddedScanMaxCandidates; ++candidate) {
        const qint64 start = bytes.indexOf(QByteArrayView(startOfImage, 3), search);
        if (start < 0)
            break;
        // Going on just past the two marker bytes lets a stream nested in a rejected or smaller
        // candidate still be found. The third byte matched, 0xFF, may itself begin the next start
        // marker.
        search = start + 2;
        const std::optional<JpegMarkers::Walk> walk
            = JpegMarkers::walk(bytes, start, JpegMarkers::Extent::stream);
        // `endOfImage` is the offset of the stream's last byte, hence the + 1 here and in the
        // range's length.
        if (!walk || !previewFrame(walk->frame) || walk->endOfImage + 1 - start < embeddedMinStreamLength)
            continue;
        const std::optional<qint64> area = qualifyingArea(bytes, start, *walk);
        // The strict comparison keeps the earlier stream when areas are equal.
        if (area && *area > bestArea) {
            best = ByteRange { start, walk->endOfImage + 1 - start };
            bestArea = *area;
            // Skips the whole accepted stream, so thumbnails inside it don't use up candidates.
            search = walk->endOfImage + 1;
        }
    }
    return best;
}

std::optional<ByteRange> largestEmbeddedJPEGStream(QByteArrayView data)
{
    ByteReader bytes(data);
    return largestEmbeddedJPEGStream(bytes);
}

std::optional<QImage> embeddedJPEG(const QString &path, int maxSize)
{
    const std::optional<PictureFile> file = PictureFile::open(path);
    if (!file)
        return std::nullopt;
    const qint64 size = file->size();
    if (size <= 3 || size > embeddedScanMaxFileSize)
        return std::nullopt;
    // The reader keeps a pointer to this device, so the device must stay alive until the stream
    // has been copied.
    const std::unique_ptr<QIODevice> device = file->device();
    ByteReader bytes(*device, size);
    const std::optional<ByteRange> range = largestEmbeddedJPEGStream(bytes);
    if (!range)
        return std::nullopt;
    // Can still fail after a successful scan, for example when the file has shrunk in between.
    const std::optional<QByteArray> stream = bytes.bytes(range->offset, range->length);
    if (!stream)
        return std::nullopt;
    const ImageSource source = ImageSource::fromData(*stream);
    // The pixels are taken as stored before the RAW's orientation is applied; using `thumbnail`
    // here could turn a stream with its own orientation twice.
    if (const std::optional<RawFilter::Properties> raw = RawFilter::properties(path)) {
        if (auto stored = source.thumbnailAsStored(maxSize))
            return applyOrientation(*stored, raw->orientation);
        return std::nullopt;
    }
    return source.thumbnail(maxSize);
}

} // namespace RawPhotos
