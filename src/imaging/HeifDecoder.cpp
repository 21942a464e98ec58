/*
 * Opens a HEIF picture with libheif and either decodes its primary image into a QImage or reports
 * one of its two sizes. Each public function builds a fresh Opened through one of the openPrimary
 * overloads and passes it to decodePrimary, storedSize or shownSize. A failure while opening
 * yields an Opened without a handle, which those three turn into an empty result, so the public
 * functions need no error handling of their own.
 */
#include "imaging/HeifDecoder.h"

#include "imaging/ImageGeometry.h"
#include "imaging/PictureFile.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// These deleters let unique_ptr release libheif's C objects, so the early returns below need no
// cleanup code.
struct ContextDeleter {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image *image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

// libheif's view of an opened file: positioned reads through its descriptor. libheif reads lazily, so
// it lives as long as the context that reads it.
struct FileReading {
    PictureFile file;
    int64_t position = 0;

    static const heif_reader *reader()
    {
        // The table is static so that its address stays valid for every context that reads through
        // it. Its entries are the interface version, then the position, read, seek and
        // wait-for-size callbacks.
        static const heif_reader calls {
            1,
            [](void *self) { return static_cast<FileReading *>(self)->position; },
            [](void *data, size_t size, void *self) {
                auto *reading = static_cast<FileReading *>(self);
                // A short read counts as a failure and leaves the position where it was.
                if (reading->file.read(reading->position, static_cast<char *>(data), qint64(size))
                    != qint64(size))
                    return 1;
                reading->position += int64_t(size);
                return 0;
            },
            [](int64_t position, void *self) {
                static_cast<FileReading *>(self)->position = position;
                return 0;
            },
            [](int64_t size, void *self) {
                // The opened file is treated as complete, so this answers at once instead of
                // waiting for growth. For a file of 1000 bytes, a request for 1000 is reached and
                // one for 1001 lies beyond the end.
                return size > static_cast<FileReading *>(self)->file.size()
                    ? heif_reader_grow_status_size_beyond_eof
                    : heif_reader_grow_status_size_reached;
            },
        };
        return &calls;
    }
};

// The context of a file or of bytes, with its primary image handle; both empty when it can't be read.
// Declared before the context, the file's reading outlives it.
struct Opened {
    std::unique_ptr<FileReading> reading;
    Context context;
    Handle handle;
};

void initialiseOnce()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait here until libheif is initialised.
    std::call_once(once, [] { heif_init(nullptr); });
}

Opened openPrimary(
    const std::function<heif_error(heif_context *)> &read, std::unique_ptr<FileReading> reading = {})
{
    initialiseOnce();
    // The reading moves into the result before read runs. Only its ownership moves, not the
    // object, so the pointer captured by the file overload stays valid.
    Opened opened { std::move(reading), Context(heif_context_alloc()), nullptr };
    if (!opened.context || read(opened.context.get()).code != heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(opened.context.get(), &handle).code != heif_error_Ok)
        return {};
    opened.handle.reset(handle);
    return opened;
}

Opened openPrimary(const PictureFile &file)
{
    auto reading = std::make_unique<FileReading>(FileReading { file });
    FileReading *self = reading.get();
    return openPrimary(
        [self](heif_context *c) {
            return heif_context_read_from_reader(c, FileReading::reader(), self, nullptr);
        },
        std::move(reading));
}

Opened openPrimary(const QByteArray &data)
{
    return openPrimary([&](heif_context *c) {
        // The context refers to the caller's bytes instead of copying them, so data must stay
        // alive and unchanged until the returned Opened is gone.
        return heif_context_read_from_memory_without_copy(c, data.constData(), size_t(data.size()), nullptr);
    });
}

// The colour space of the image's ICC profile; none (taken as sRGB) without one. A camera's description
// by code points (nclx) is not read: the phones that write HEIC put their Display P3 profile in ICC.
QColorSpace iccColorSpace(const Opened &opened)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(opened.handle.get());
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
        return {};
    QByteArray profile(
        qsizetype(heif_image_handle_get_raw_color_profile_size(opened.handle.get())), Qt::Uninitialized);
    if (profile.isEmpty()
        || heif_image_handle_get_raw_color_profile(opened.handle.get(), profile.data()).code != heif_error_Ok)
        return {};
    return QColorSpace::fromIccProfile(profile);
}

std::optional<QImage> decodePrimary(const Opened &opened, int maxSize)
{
    if (!opened.handle || maxSize < 1)
        return std::nullopt;
    const bool alpha = heif_image_handle_has_alpha_channel(opened.handle.get());
    const heif_chroma chroma = alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    heif_image *decoded = nullptr;
    // Null options keep libheif's defaults, which apply the container's rotation and mirroring.
    // The bitmap therefore arrives upright and must not be turned again.
    if (heif_decode_image(opened.handle.get(), &decoded, heif_colorspace_RGB, chroma, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    const Image image(decoded);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || width < 1 || height < 1)
        return std::nullopt;
    // The format must match the chroma requested above: four bytes per pixel with alpha, three
    // without.
    QImage bitmap(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (bitmap.isNull())
        return std::nullopt;
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    // Copied row by row because the two buffers may pad their rows differently. An RGB row 5
    // pixels wide has 15 bytes of pixels, but QImage aligns its rows to 4 bytes and uses 16. The
    // copy also lets the bitmap outlive the libheif image.
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.scanLine(y), plane + size_t(y) * size_t(stride), rowBytes);
    // A missing or unusable profile gives an invalid space, and the bitmap then stays untagged.
    if (const QColorSpace space = iccColorSpace(opened); space.isValid())
        bitmap.setColorSpace(space);
    return shrinkToFit(bitmap, maxSize);
}

std::optional<QSize> storedSize(const Opened &opened)
{
    if (!opened.handle)
        return std::nullopt;
    // The ispe property holds the size before any turn. A picture stored as 4032 x 3024 with a
    // quarter turn gives 4032 x 3024 here and 3024 x 4032 in shownSize.
    const QSize size(heif_image_handle_get_ispe_width(opened.handle.get()),
        heif_image_handle_get_ispe_height(opened.handle.get()));
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<QSize> shownSize(const Opened &opened)
{
    if (!opened.handle)
        return std::nullopt;
    // libheif reports the size with the container's transformations applied.
    const QSize size(
        heif_image_handle_get_width(opened.handle.get()), heif_image_handle_get_height(opened.handle.get()));
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

} // namespace

namespace HeifDecoder {

std::optional<QImage> decode(const PictureFile &file, int maxSize)
{
    return decodePrimary(openPrimary(file), maxSize);
}

std::optional<QImage> decode(const QByteArray &data, int maxSize)
{
    return decodePrimary(openPrimary(data), maxSize);
}

std::optional<QSize> pixelSize(const PictureFile &file)
{
    // The size queries stop at the image handle, so no pixels are decoded.
    return storedSize(openPrimary(file));
}

std::optional<QSize> pixelSize(const QByteArray &data)
{
    return storedSize(openPrimary(data));
}

std::optional<QSize> uprightSize(const PictureFile &file)
{
    return shownSize(openPrimary(file));
}

std::optional<QSize> uprightSize(const QByteArray &data)
{
    return shownSize(openPrimary(data));
}
} // namespace HeifDecoder
