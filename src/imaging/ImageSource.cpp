#include "imaging/ImageSource.h"

#include "imaging/HeifDecoder.h"
#include "imaging/ImageGeometry.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

#include <memory>
#include <mutex>

namespace {

// Enough for every signature, including the brands of a HEIF "ftyp" box.
constexpr qint64 headLength = 256;

// Qt refuses by default to decode pictures needing more than 128 MB, which a 45-megapixel TIFF or PNG
// already does (a JPEG is shrunk while it is decoded and stays below). Raised once, process-wide, to
// cover maxFullDecodePixels at 16 bits a channel; larger claims are still refused rather than allocated.
constexpr int allocationLimitMegabytes = 1024;

// A reader on the file, or on the bytes through the caller's buffer, choosing the format by content.
std::unique_ptr<QImageReader> makeReader(const QString &path, const QByteArray &data, QBuffer &buffer)
{
    static std::once_flag limitRaised;
    std::call_once(limitRaised, [] { QImageReader::setAllocationLimit(allocationLimitMegabytes); });
    std::unique_ptr<QImageReader> reader;
    if (path.isEmpty()) {
        buffer.setData(data);
        reader = std::make_unique<QImageReader>(&buffer);
    } else {
        reader = std::make_unique<QImageReader>(path);
    }
    reader->setDecideFormatFromContent(true);
    return reader;
}

} // namespace

std::optional<ImageSource> ImageSource::open(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ImageSource source;
    source.m_path = path;
    source.m_type = sniffImageType(file.read(headLength));
    return source;
}

ImageSource ImageSource::fromData(const QByteArray &data)
{
    ImageSource source;
    source.m_data = data;
    source.m_type = sniffImageType(QByteArrayView(data).first(qMin<qsizetype>(data.size(), headLength)));
    return source;
}

std::optional<QSize> ImageSource::pixelSize() const
{
    if (m_type == ImageType::heic || m_type == ImageType::heif) {
        return m_path.isEmpty() ? HeifDecoder::pixelSize(m_data) : HeifDecoder::pixelSize(m_path);
    }
    QBuffer buffer;
    const std::unique_ptr<QImageReader> reader = makeReader(m_path, m_data, buffer);
    const QSize size = reader->size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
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
    const auto overCeiling
        = [](QSize size) { return qint64(size.width()) * size.height() > maxFullDecodePixels; };
    if (m_type == ImageType::heic || m_type == ImageType::heif) {
        // libheif decodes the whole picture before it is scaled.
        const std::optional<QSize> size = pixelSize();
        if (!size || overCeiling(*size))
            return std::nullopt;
        // HEIF carries its turn in the container (irot/imir), which belongs to the picture itself.
        return m_path.isEmpty() ? HeifDecoder::decode(m_data, maxSize) : HeifDecoder::decode(m_path, maxSize);
    }
    QBuffer buffer;
    const std::unique_ptr<QImageReader> reader = makeReader(m_path, m_data, buffer);
    reader->setAutoTransform(upright);
    // The scaled size is in stored orientation; the turn comes after it. The JPEG reader turns a scaled
    // size into libjpeg's DCT scaling and filters the remainder smoothly.
    const QSize stored = reader->size();
    if (stored.isValid() && !reader->supportsOption(QImageIOHandler::ScaledSize) && overCeiling(stored))
        return std::nullopt;
    if (stored.isValid() && longSide(stored) > maxSize)
        reader->setScaledSize(fitLongSide(stored, maxSize));
    const QImage image = reader->read();
    if (image.isNull())
        return std::nullopt;
    return shrinkToFit(image, maxSize);
}
