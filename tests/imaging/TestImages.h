#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

// Small pictures made in memory for decoding tests.
namespace TestImages {

// Four flat quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
QImage quadrants(int width, int height);

// Fine noise, the same for the same size, so that a JPEG of it is large.
QImage noise(int width, int height);

// The colour near the centre of each quadrant of an image, in the order above.
struct QuadrantColours {
    QColor topLeft, topRight, bottomLeft, bottomRight;
};
QuadrantColours sampleQuadrants(const QImage &image);
// Whether two colours are within a JPEG's error of each other.
bool near(const QColor &a, const QColor &b);

// Where the camera stored the pixel (sx, sy) of a picture of sw x sh stored pixels, in the upright
// picture, for an Exif orientation; the definition of the eight values.
QPoint uprightPosition(int orientation, int sx, int sy, int sw, int sh);
// The stored pixels of an upright picture that a camera would write with that orientation.
QImage storedFor(const QImage &upright, int orientation);

QByteArray jpeg(const QImage &image, int quality = 92);
// The picture as a progressive JPEG: 4:2:0 for colour, one component for a Grayscale8 image.
QByteArray progressiveJpeg(const QImage &image);
QByteArray encoded(const QImage &image, const char *format);
// The JPEG with an Exif segment holding only the given orientation, inserted after its start marker.
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);
// The picture as HEIC (HEVC in a HEIF container) through libheif, with an ICC profile when one is given.
QByteArray heic(const QImage &image, const QByteArray &iccProfile = {});

void writeFile(const QString &path, const QByteArray &bytes);
// The same at a path given as the file system's bytes: a name that is not valid UTF-8 (a 0xFF byte, a
// name in GBK) can't be given as text.
void writeNativeFile(const QByteArray &path, const QByteArray &bytes);

// A JPEG whose frame header claims `width` × `height` (written into its SOF marker by hand) over the
// scan data of a 16 × 16 picture: a small file that claims a huge picture.
QByteArray jpegClaiming(int width, int height);
// The same over a progressive 16 × 16 picture, in colour (4:2:0) or grey: it decodes.
QByteArray progressiveJpegClaiming(int width, int height, bool grey = false);
// A JPEG segment with a length field: 0xFF, the marker, the length, the payload.
QByteArray segment(quint8 marker, const QByteArray &payload);
// A stream that only claims a frame: start of image, the frame header of `marker` (0xC0 baseline, 0xC2
// progressive ...) with one component for each sampling byte (horizontal factor in the high half, as
// stored), a start of scan naming `scanComponents` of them, two bytes of data and an end of image. It
// has no tables, so a decoder refuses it once it has set itself up for the frame.
QByteArray jpegFrame(quint8 marker, int width, int height, const QList<quint8> &sampling, int scanComponents);

// A FIFO made at `path`; nobody writes to it.
void makeFifo(const QString &path);
// Opens the FIFO for writing without waiting and closes it again: an open() or read() of it that waits
// for a writer returns.
void releaseFifo(const QString &path);

// The result of `call` run on a thread of its own, when it ends within 10 s. Otherwise the FIFO at
// `fifo` is released until the call ends, and the result is none: a call that blocks on the FIFO fails
// the test instead of hanging it.
template <class Call> auto unblocked(const QString &fifo, Call call) -> std::optional<decltype(call())>
{
    std::packaged_task<decltype(call())()> task(std::move(call));
    auto result = task.get_future();
    std::thread thread(std::move(task));
    bool ended = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    const bool blocked = !ended;
    while (!ended) {
        releaseFifo(fifo);
        ended = result.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready;
    }
    thread.join();
    if (blocked)
        return std::nullopt;
    return result.get();
}

} // namespace TestImages
