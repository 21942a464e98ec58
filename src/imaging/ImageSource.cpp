#include "imaging/ImageSource.h"

#include "imaging/ByteReader.h"
#include "imaging/HeifDecoder.h"
#include "imaging/ImageGeometry.h"
#include "imaging/JpegCoefficientBuffer.h"
#include "imaging/JpegMarkers.h"
#include "imaging/LargeDecodePermit.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>

#include <mutex>

namespace {

// Enough for every signature, including the brands of a HEIF "ftyp" box.
constexpr qint64 headLength = 256;

// Qt refuses by default to decode pictures needing more than 128 MB, which a 45-megapixel TIFF or PNG
// already does (a JPEG is shrunk while it is decoded and stays below). Raised once, process-wide, to
// cover maxFullDecodePixels at 16 bits a channel; larger claims are still refused rather than allocated.
constexpr int allocationLimitMegabytes = 1024;

// The decoders of the types other than JPEG hold the whole frame, at least 8 bits for each of four
// channels.
constexpr qint64 frameBytesPerPixel = 4;

qint64 fullFrameBytes(QSize size)
{
    return qint64(size.width()) * size.height() * frameBytesPerPixel;
}

// A reader on the device, choosing the format by content.
void prepare(QImageReader &reader)
{
    static std::once_flag limitRaised;
    std::call_once(limitRaised, [] { QImageReader::setAllocationLimit(allocationLimitMegabytes); });
    reader.setDecideFormatFromContent(true);
}

} // namespace

bool ImageSource::claimAccepted(std::optional<ImageType> type, QSize size)
{
    if (type == ImageType::jpeg) {
        // libjpeg's smallest scale rounds each side up.
        const qint64 width = (qint64(size.width()) + 7) / 8;
        const qint64 height = (qint64(size.height()) + 7) / 8;
        return width * height <= maxEighthScaleJpegPixels;
    }
    return qint64(size.width()) * size.height() <= maxFullDecodePixels;
}

std::optional<ImageSource> ImageSource::open(const QString &path)
{
    std::optional<PictureFile> file = PictureFile::open(path);
    if (!file)
        return std::nullopt;
    QByteArray head(headLength, Qt::Uninitialized);
    head.truncate(std::max<qint64>(file->read(0, head.data(), headLength), 0));
    ImageSource source;
    source.m_file = std::move(file);
    source.m_type = sniffImageType(head);
    return source;
}

ImageSource ImageSource::fromData(const QByteArray &data)
{
    ImageSource source;
    source.m_data = data;
    source.m_type = sniffImageType(QByteArrayView(data).first(qMin<qsizetype>(data.size(), headLength)));
    return source;
}

std::unique_ptr<QIODevice> ImageSource::device() const
{
    if (m_file)
        return m_file->device();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(m_data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

std::optional<qint64> ImageSource::decodeBufferBytes() const
{
    if (m_type == ImageType::jpeg)
        return jpegCoefficientBytes();
    const std::optional<QSize> size = pixelSize();
    return size ? std::optional(fullFrameBytes(*size)) : std::nullopt;
}

std::optional<qint64> ImageSource::jpegCoefficientBytes() const
{
    const std::unique_ptr<QIODevice> bytes = device();
    ByteReader reader(*bytes, bytes->size());
    const std::optional<JpegMarkers::Walk> header = JpegMarkers::walk(reader, 0, JpegMarkers::Extent::header);
    if (!header || !header->frame)
        return std::nullopt;
    return JpegCoefficientBuffer::bytes(*header);
}

std::optional<QSize> ImageSource::pixelSize() const
{
    if (isHeif())
        return m_file ? HeifDecoder::pixelSize(*m_file) : HeifDecoder::pixelSize(m_data);
    const std::optional<Header> header = readHeader();
    return header ? std::optional(header->stored) : std::nullopt;
}

std::optional<QSize> ImageSource::uprightSize() const
{
    if (isHeif())
        return m_file ? HeifDecoder::uprightSize(*m_file) : HeifDecoder::uprightSize(m_data);
    const std::optional<Header> header = readHeader();
    if (!header)
        return std::nullopt;
    return header->quarterTurn ? header->stored.transposed() : header->stored;
}

std::optional<ImageSource::Header> ImageSource::readHeader() const
{
    const std::unique_ptr<QIODevice> bytes = device();
    QImageReader reader(bytes.get());
    prepare(reader);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return Header { size, reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) };
}

std::optional<QImage> ImageSource::thumbnail(int maxSize) const
{
    return decode(maxSize, true);
}

std::optional<QImage> ImageSource::thumbnailAsStored(int maxSize) const
{
    return decode(maxSize, false);
}

std::optional<QImage> ImageSource::decode(int maxSize, bool upright) const
{
    if (maxSize < 1)
        return std::nullopt;
    if (isHeif()) {
        const std::optional<QSize> size = pixelSize();
        if (!size || !claimAccepted(m_type, *size))
            return std::nullopt;
        // HEIF carries its turn in the container (irot/imir), which belongs to the picture itself.
        const LargeDecodePermit permit(fullFrameBytes(*size));
        return m_file ? HeifDecoder::decode(*m_file, maxSize) : HeifDecoder::decode(m_data, maxSize);
    }
    std::optional<qint64> coefficients;
    if (m_type == ImageType::jpeg) {
        coefficients = jpegCoefficientBytes();
        if (!coefficients || *coefficients > maxJpegCoefficientBytes)
            return std::nullopt;
    }
    const std::unique_ptr<QIODevice> bytes = device();
    QImageReader reader(bytes.get());
    prepare(reader);
    reader.setAutoTransform(upright);
    // The scaled size is in stored orientation; the turn comes after it. The JPEG reader turns a scaled
    // size into libjpeg's DCT scaling and filters the remainder smoothly.
    const QSize stored = reader.size();
    if (stored.isValid() && !claimAccepted(m_type, stored))
        return std::nullopt;
    if (stored.isValid() && longSide(stored) > maxSize)
        reader.setScaledSize(fitLongSide(stored, maxSize));
    const qint64 buffer = coefficients ? *coefficients : stored.isValid() ? fullFrameBytes(stored) : 0;
    const QImage image = [&] {
        const LargeDecodePermit permit(buffer);
        return reader.read();
    }();
    if (image.isNull())
        return std::nullopt;
    return shrinkToFit(image, maxSize);
}
