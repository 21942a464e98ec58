/*
 * Builds the pictures, encoded streams and special files that the decoding tests feed to the code
 * under test. Pictures are drawn in memory, optionally rearranged as a camera would store them,
 * encoded by Qt or libheif, and then sometimes patched at byte level to carry an orientation or a
 * false size. The helpers report their own failures through gtest, so a broken fixture shows up at
 * its source. An ASSERT here leaves only the helper, and the calling test runs on.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestImages {

QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // With an odd size the right and bottom quadrants take the spare pixel: a width of 5 splits
    // into 2 and 3. The four rectangles cover the whole image, which starts out uninitialised.
    const int halfW = width / 2, halfH = height / 2;
    painter.fillRect(0, 0, halfW, halfH, Qt::red);
    painter.fillRect(halfW, 0, width - halfW, halfH, Qt::green);
    painter.fillRect(0, halfH, halfW, height - halfH, Qt::blue);
    painter.fillRect(halfW, halfH, width - halfW, height - halfH, Qt::yellow);
    return image;
}

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A linear congruential generator with a fixed seed; the unsigned product wraps at 32
            // bits, which serves as its modulus.
            seed = seed * 1664525u + 1013904223u;
            // Takes the upper 24 bits as the colour, since the low bits of such a generator repeat
            // with short periods. Alpha is forced to opaque.
            line[x] = 0xFF000000u | (seed >> 8);
        }
    }
    return image;
}

QuadrantColours sampleQuadrants(const QImage &image)
{
    // Samples at one quarter and three quarters of each side, far from the quadrant borders where
    // scaling and JPEG blur mix colours. A 60 x 40 image is read at (15, 10), (45, 10), (15, 30)
    // and (45, 30).
    const int w = image.width(), h = image.height();
    return { image.pixelColor(w / 4, h / 4), image.pixelColor(3 * w / 4, h / 4),
        image.pixelColor(w / 4, 3 * h / 4), image.pixelColor(3 * w / 4, 3 * h / 4) };
}

bool near(const QColor &a, const QColor &b)
{
    // Each channel is compared on its own: a difference of 39 passes, 40 fails.
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
        && std::abs(a.blue() - b.blue()) < 40;
}

QPoint uprightPosition(int orientation, int sx, int sy, int sw, int sh)
{
    // Values 5 to 8 swap the axes, so the stored row decides the upright column. For 6 with 96 x
    // 64 stored pixels, stored (0, 0) goes to (63, 0), the top right corner of the 64 x 96
    // picture. Values outside 2 to 8 leave the position as it is.
    switch (orientation) {
    case 2:
        return { sw - 1 - sx, sy };
    case 3:
        return { sw - 1 - sx, sh - 1 - sy };
    case 4:
        return { sx, sh - 1 - sy };
    case 5:
        return { sy, sx };
    case 6:
        return { sh - 1 - sy, sx };
    case 7:
        return { sh - 1 - sy, sw - 1 - sx };
    case 8:
        return { sy, sw - 1 - sx };
    default:
        return { sx, sy };
    }
}

QImage storedFor(const QImage &upright, int orientation)
{
    // Orientations from 5 up involve a quarter turn, so the stored width is the upright height and
    // the other way round.
    const bool turned = orientation >= 5;
    const int sw = turned ? upright.height() : upright.width();
    const int sh = turned ? upright.width() : upright.height();
    QImage stored(sw, sh, upright.format());
    // Walks the stored pixels and looks each one up in the upright picture, so every stored pixel
    // gets exactly one value.
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x)
            stored.setPixel(x, y, upright.pixel(uprightPosition(orientation, x, y, sw, sh)));
    }
    return stored;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value. After a failure the caller gets whatever was written.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", quality));
    return bytes;
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QImage::save() has no switch for progressive output, so the writer is used directly.
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    // APP1 "Exif\0\0" + big-endian TIFF header + one IFD entry (Orientation, SHORT, 1 value).
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    tiff += char(0);
    tiff += char(orientation);
    // The value field is four bytes wide and a SHORT fills the first two; these zeros pad the
    // rest.
    tiff += QByteArray(2, '\0');
    // A next-IFD offset of zero ends the chain.
    tiff += QByteArray(4, '\0');
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker: 2 + 6 + 26 bytes of TIFF data gives
    // 34.
    const int length = 2 + 6 + int(tiff.size());
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += QByteArray("Exif\0\0", 6);
    segment += tiff;
    // Assumes the stream opens with the two-byte start marker, which has to stay first.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

namespace {

heif_error appendTo(heif_context *, const void *data, size_t size, void *userdata)
{
    // Appends, because the writer may deliver the file in more than one piece; userdata is the
    // QByteArray passed to heif_context_write().
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

} // namespace

QByteArray heic(const QImage &picture, const QByteArray &iccProfile)
{
    heif_init(nullptr);
    // Three bytes per pixel without alpha, matching the interleaved RGB plane created below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    EXPECT_NE(encoder, nullptr);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image *image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    // Rows are copied one at a time since libheif's stride and QImage's row padding can differ;
    // only width * 3 bytes of each row are pixels.
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    if (!iccProfile.isEmpty())
        heif_image_set_raw_color_profile(image, "prof", iccProfile.constData(), size_t(iccProfile.size()));
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    QByteArray bytes;
    heif_writer writer { 1, appendTo };
    heif_context_write(context, &writer, &bytes);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void writeNativeFile(const QByteArray &path, const QByteArray &bytes)
{
    std::FILE *file = std::fopen(path.constData(), "wb");
    // The path may not be valid text, so the failure message prints it as hex.
    ASSERT_TRUE(file) << path.toHex().toStdString();
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
    // Closed before the length check, so a short write does not leave the file open.
    std::fclose(file);
    ASSERT_EQ(written, std::size_t(bytes.size()));
}

namespace {

// The stream with the size in its frame header of `marker` replaced.
QByteArray claiming(QByteArray bytes, const char *marker, int width, int height)
{
    // The first match is taken. It must lie after position 0, where the start of image marker
    // stands.
    const qsizetype frame = bytes.indexOf(marker);
    EXPECT_GT(frame, 0);
    // Marker, length, precision, then the height and the width, big-endian.
    bytes[frame + 5] = char(height >> 8);
    // Two bytes hold each side, so sizes go up to 65535: 50000 is 0xC350, stored as 0xC3 then
    // 0x50.
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

} // namespace

QByteArray segment(quint8 marker, const QByteArray &payload)
{
    // The field includes its own two bytes, which limits the payload to 65533 bytes.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

QByteArray jpegClaiming(int width, int height)
{
    return claiming(jpeg(quadrants(16, 16)), "\xFF\xC0", width, height);
}

QByteArray progressiveJpegClaiming(int width, int height, bool grey)
{
    QImage picture = quadrants(16, 16);
    if (grey)
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    return claiming(progressiveJpeg(picture), "\xFF\xC2", width, height);
}

QByteArray jpegFrame(quint8 marker, int width, int height, const QList<quint8> &sampling, int scanComponents)
{
    QByteArray frame;
    frame += char(8); // precision
    frame += char(height >> 8);
    frame += char(height & 0xFF);
    frame += char(width >> 8);
    frame += char(width & 0xFF);
    frame += char(sampling.size());
    // Ids run from 1 in list order, and the scan below names its components by the same ids. Three
    // components make a payload of 6 + 3 * 3 = 15 bytes.
    for (qsizetype c = 0; c < sampling.size(); ++c) {
        frame += char(c + 1); // id
        frame += char(sampling[c]);
        frame += char(0); // quantisation table
    }
    QByteArray scan;
    scan += char(scanComponents);
    for (int c = 0; c < scanComponents; ++c) {
        scan += char(c + 1); // id
        scan += char(0); // entropy tables
    }
    scan += QByteArray("\x00\x3F\x00", 3); // spectral selection and approximation
    return QByteArray("\xFF\xD8", 2) + segment(marker, frame) + segment(0xDA, scan)
        + QByteArray("\x12\x34", 2) + QByteArray("\xFF\xD9", 2);
}

void makeFifo(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void releaseFifo(const QString &path)
{
    // O_NONBLOCK makes the open fail at once when nobody has the FIFO open for reading, and that
    // failure is ignored. If a reader is waiting, the open wakes it and the close then gives it
    // end of file.
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
}

} // namespace TestImages
