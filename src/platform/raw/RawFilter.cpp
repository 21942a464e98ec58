/*
 * Reads raw photos through LibRaw at three levels of cost: size and orientation from the headers,
 * the stored preview, or a full development. Each function opens its own LibRaw object through
 * openRaw and gives no value on failure, exceptions included. Results are copied into Qt types
 * before LibRaw's buffers are released, so callers hold nothing that belongs to LibRaw.
 */
#include "platform/raw/RawFilter.h"

#include <QFile>

#include <libraw/libraw.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

// LibRaw's flip (dcraw's encoding) to the Exif orientation it stands for.
int exifOrientation(int flip)
{
    // The flip is a set of bits: 1 mirrors left to right, 2 top to bottom, 4 swaps rows and
    // columns. So 3 is a half turn (Exif 3), and 6 = 4 + 2 is a quarter turn clockwise (Exif 6). 0
    // and unknown values count as upright.
    switch (flip) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 3;
    case 4:
        return 5;
    case 5:
        return 8;
    case 6:
        return 6;
    case 7:
        return 7;
    default:
        return 1;
    }
}

// LibRaw allocates these images itself, so they have to go back through its own function and not
// through delete.
struct ProcessedDeleter {
    void operator()(libraw_processed_image_t *image) const { LibRaw::dcraw_clear_mem(image); }
};
using Processed = std::unique_ptr<libraw_processed_image_t, ProcessedDeleter>;

// A LibRaw object with the file opened (headers parsed, nothing decoded); null when LibRaw refuses it.
std::unique_ptr<LibRaw> openRaw(const QString &path)
{
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return nullptr;
    if (raw->imgdata.sizes.width < 1 || raw->imgdata.sizes.height < 1)
        return nullptr;
    return raw;
}

// The stored preview in memory. A JPEG preview without an Exif block gets one from LibRaw, dated through
// localtime(), whose result lives in one buffer for the whole process: one thread at a time.
Processed memThumb(LibRaw &raw, int &error)
{
    static std::mutex localTime;
    // Held until the preview is built; opening the file and unpack_thumb stay outside, so threads
    // can do those in parallel.
    const std::lock_guard lock(localTime);
    return Processed(raw.dcraw_make_mem_thumb(&error));
}

QImage bitmapOf(const libraw_processed_image_t &processed)
{
    if (processed.type != LIBRAW_IMAGE_BITMAP || processed.colors != 3 || processed.bits != 8)
        return {};
    QImage image(processed.width, processed.height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const size_t rowBytes = size_t(processed.width) * 3;
    // Checked before copying, so that a buffer shorter than its stated size is not read past its
    // end.
    if (size_t(processed.data_size) < rowBytes * processed.height)
        return {};
    // Copied row by row because QImage pads rows to 4 bytes: at width 5 the source row has 15
    // bytes and the image's row 16.
    for (int y = 0; y < processed.height; ++y)
        std::memcpy(image.scanLine(y), processed.data + rowBytes * size_t(y), rowBytes);
    return image;
}

} // namespace

namespace RawFilter {

std::optional<Properties> properties(const QString &path)
{
    try {
        const std::unique_ptr<LibRaw> raw = openRaw(path);
        if (!raw)
            return std::nullopt;
        const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
        return Properties { QSize(sizes.width, sizes.height), exifOrientation(sizes.flip) };
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<EmbeddedPreview> embeddedPreview(const QString &path)
{
    try {
        const std::unique_ptr<LibRaw> raw = openRaw(path);
        if (!raw || raw->unpack_thumb() != LIBRAW_SUCCESS)
            return std::nullopt;
        int error = 0;
        const Processed thumb = memThumb(*raw, error);
        if (!thumb || error != LIBRAW_SUCCESS)
            return std::nullopt;
        EmbeddedPreview preview;
        // The preview is handed over as stored, not turned; the caller has to apply this
        // orientation.
        preview.orientation = exifOrientation(raw->imgdata.sizes.flip);
        if (thumb->type == LIBRAW_IMAGE_JPEG)
            preview.jpeg
                = QByteArray(reinterpret_cast<const char *>(thumb->data), qsizetype(thumb->data_size));
        else
            preview.bitmap = bitmapOf(*thumb);
        if (preview.jpeg.isEmpty() && preview.bitmap.isNull())
            return std::nullopt;
        return preview;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<Development> develop(const QString &path, int minLongSide)
{
    try {
        const std::unique_ptr<LibRaw> raw = openRaw(path);
        if (!raw)
            return std::nullopt;
        const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
        // Bit 4 swaps width and height, so nativeSize is the upright size, matching the image
        // LibRaw turns itself. It stays the full size even when the development is halved.
        const bool turned = sizes.flip & 4;
        const QSize nativeSize = turned ? QSize(sizes.height, sizes.width) : QSize(sizes.width, sizes.height);
        libraw_output_params_t &params = raw->imgdata.params;
        // Half size makes one pixel of each 2 x 2 sensor block, which is faster. A 6000 px long
        // side is halved for a minLongSide of 3000, but not for 3001.
        params.half_size = qMax(nativeSize.width(), nativeSize.height()) / 2 >= minLongSide;
        params.use_camera_wb = 1;
        params.output_color = 1; // sRGB
        // bitmapOf refuses anything but 8 bits per channel.
        params.output_bps = 8;
        if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
            return std::nullopt;
        int error = 0;
        const Processed processed(raw->dcraw_make_mem_image(&error));
        if (!processed || error != LIBRAW_SUCCESS)
            return std::nullopt;
        QImage image = bitmapOf(*processed);
        if (image.isNull())
            return std::nullopt;
        return Development { std::move(image), nativeSize };
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace RawFilter
