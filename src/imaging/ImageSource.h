#pragma once

#include "imaging/ImageType.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// A picture file, or picture bytes in memory, opened for decoding. Opening a file only checks that it
// can be read and looks at its first bytes; nothing is decoded or cached until thumbnail() is asked.
// A value type: copies are cheap (bytes are shared) and each copy may be used from its own thread.
class ImageSource {
public:
    // The memory ceiling of one decode: a picture whose format can't be decoded smaller (TIFF, HEIF) is
    // refused above this many pixels rather than decoded whole (100 megapixels: 400 MB at 8 bits, 800 MB
    // at 16 bits a channel). JPEG, PNG and WebP are decoded straight to the requested size.
    static constexpr qint64 maxFullDecodePixels = 100'000'000;

    // Nothing when the file can't be opened for reading (missing, unreadable, a folder).
    static std::optional<ImageSource> open(const QString &path);
    // The bytes are shared, not copied: a QByteArray::fromRawData view must outlive the source.
    static ImageSource fromData(const QByteArray &data);

    // The type of the content, whatever the file's name says; nothing when it is no standard picture.
    std::optional<ImageType> type() const { return m_type; }
    // The file's path; empty for a source on bytes.
    const QString &path() const { return m_path; }

    // Pixel size of the first image as stored (before any orientation is applied), from its header.
    std::optional<QSize> pixelSize() const;

    // The first image decoded from its full data (never an embedded thumbnail), turned upright by its own
    // orientation metadata, its long side at most maxSize (never enlarged). JPEG is decoded at the
    // smallest DCT scale that still covers the request. Nothing when it can't be decoded, when it would be
    // decoded whole above maxFullDecodePixels, or maxSize < 1.
    std::optional<QImage> thumbnail(int maxSize) const;
    // The same, with the orientation metadata ignored: the pixels as stored.
    std::optional<QImage> thumbnailAsStored(int maxSize) const;

private:
    std::optional<QImage> decode(int maxSize, bool upright) const;

    QString m_path;
    QByteArray m_data;
    std::optional<ImageType> m_type;
};
