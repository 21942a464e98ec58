#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// LibRaw in this process: the RAW development and the embedded previews of the RAW cascade. Every call
// opens its own LibRaw object on the file (the thread-safe libraw_r build), so any number of threads may
// call at once. LibRaw's errors and exceptions end here as "nothing". Sizes are in pixels; orientations
// are Exif values 1...8 (LibRaw's flip translated).
namespace RawFilter {

// The RAW image as stored: the size of its full development before any turn, and the turn it needs.
struct Properties {
    QSize pixelSize;
    int orientation = 1;
    bool operator==(const Properties &) const = default;
};
std::optional<Properties> properties(const QString &path);

// The preview the camera stored in the file, as stored: JPEG bytes, or an 8-bit RGB bitmap when the
// camera stored raw pixels. Embedded previews seldom carry an orientation of their own; `orientation`
// is the RAW's, which the caller applies.
struct EmbeddedPreview {
    QByteArray jpeg;
    QImage bitmap;
    int orientation = 1;
};
std::optional<EmbeddedPreview> embeddedPreview(const QString &path);

// A development of the whole image, already upright (LibRaw turns it), and the size of the full-size
// development, upright too. Developed at half size when that still gives a long side of at least
// minLongSide, else at full size; the caller scales the result.
struct Development {
    QImage image;
    QSize nativeSize;
};
std::optional<Development> develop(const QString &path, int minLongSide);

} // namespace RawFilter
