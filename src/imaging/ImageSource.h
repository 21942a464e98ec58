#pragma once

#include "imaging/ImageType.h"
#include "imaging/PictureFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// A picture file, or picture bytes in memory, opened for decoding. Opening a file (PictureFile: never
// waiting, never through a link, regular files only) looks at its first bytes; nothing is decoded or
// cached until thumbnail() is asked, and everything is read through the descriptor opened then.
// A value type: copies are cheap (bytes and descriptor are shared) and each copy may be used from its
// own thread.
class ImageSource {
public:
    // The claims a decode accepts, read from the picture's header before any pixel is decoded. PNG, TIFF,
    // WebP and HEIF (and whatever else the platform reads) decode every row of the full picture even for
    // a smaller result, so their cost grows with the claim: above 100 megapixels they are refused. A JPEG
    // decodes at an eighth of each side at the least: it is refused when even that would exceed 32
    // megapixels (a claim of about 2 gigapixels).
    static constexpr qint64 maxFullDecodePixels = 100'000'000;
    static constexpr qint64 maxEighthScaleJpegPixels = 32'000'000;
    // Whether a picture of `type` claiming `size` (as stored) may be decoded.
    static bool claimAccepted(std::optional<ImageType> type, QSize size);
    // A JPEG whose frame arrives in several scans holds all its coefficients whatever the scale
    // (JpegCoefficientBuffer): it is refused, too, when they exceed 1 GiB (a progressive picture of
    // about 179 megapixels at 4:4:4, 358 at 4:2:0), and so is a JPEG whose header can't be walked, as
    // nothing is decoded that was not counted first.
    static constexpr qint64 maxJpegCoefficientBytes = qint64(1) << 30;

    // Nothing when the file can't be opened for reading (missing, unreadable, a folder, a link, a FIFO).
    static std::optional<ImageSource> open(const QString &path);
    // The bytes are shared, not copied: a QByteArray::fromRawData view must outlive the source.
    static ImageSource fromData(const QByteArray &data);

    // The type of the content, whatever the file's name says; nothing when it is no standard picture.
    std::optional<ImageType> type() const { return m_type; }
    // The opened file; none for a source on bytes.
    const std::optional<PictureFile> &file() const { return m_file; }
    // An open, read-only device on the file or the bytes, with its own position; one thread's.
    std::unique_ptr<QIODevice> device() const;

    // What decoding the first image holds for the whole picture, in bytes, from its header: a JPEG's
    // coefficient buffer (0 for one decoded in a single pass), the full frame at 4 bytes a pixel for the
    // other types. Nothing when the header can't be read. A decode holding more than
    // LargeDecodePermit::thresholdBytes waits for that permit around the decoder's call.
    std::optional<qint64> decodeBufferBytes() const;

    // Pixel size of the first image as stored (before any orientation is applied), from its header.
    std::optional<QSize> pixelSize() const;
    // Pixel size of the first image as shown: after its orientation metadata (or its container's turn).
    std::optional<QSize> uprightSize() const;

    // The first image decoded from its full data (never an embedded thumbnail), turned upright by its own
    // orientation metadata, its long side at most maxSize (never enlarged). JPEG is decoded at the
    // smallest DCT scale that still covers the request. Nothing when it can't be decoded, when its claim
    // is refused (claimAccepted, maxJpegCoefficientBytes), or maxSize < 1.
    std::optional<QImage> thumbnail(int maxSize) const;
    // The same, with the orientation metadata ignored: the pixels as stored.
    std::optional<QImage> thumbnailAsStored(int maxSize) const;

private:
    // What a standard picture's header says: its size as stored, and whether its orientation turns it
    // a quarter.
    struct Header {
        QSize stored;
        bool quarterTurn = false;
    };
    std::optional<Header> readHeader() const;
    std::optional<qint64> jpegCoefficientBytes() const;
    std::optional<QImage> decode(int maxSize, bool upright) const;
    bool isHeif() const { return m_type == ImageType::heic || m_type == ImageType::heif; }

    std::optional<PictureFile> m_file;
    QByteArray m_data;
    std::optional<ImageType> m_type;
};
