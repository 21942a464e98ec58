#include "imaging/ImageProperties.h"

#include "imaging/ImageSource.h"
#include "imaging/RawPhotos.h"
#include "platform/raw/RawFilter.h"

#include <exiv2/exiv2.hpp>

#include <limits>
#include <mutex>

namespace {

// Exiv2 keeps process-wide settings: BMFF (CR3, HEIF) support is off unless enabled, and its XMP
// toolkit must be initialised once before threads parse metadata.
void initialiseExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    });
}

std::optional<PropertyValue> valueOf(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return std::nullopt;
    const Exiv2::Value &value = it->value();
    if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&value))
        return QString::fromStdString(comment->comment());
    switch (value.typeId()) {
    case Exiv2::asciiString:
    case Exiv2::string:
        return QString::fromStdString(value.toString());
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
        if (value.count() == 1)
            return double(value.toFloat(0));
        return OtherValue {};
    case Exiv2::tiffDouble:
        // Read as stored: Exiv2's float conversion of a crafted huge double would overflow.
        if (const auto *real = dynamic_cast<const Exiv2::DoubleValue *>(&value); real && real->count() == 1)
            return real->value_.front();
        return OtherValue {};
    default:
        return OtherValue {};
    }
}

std::optional<int> positive(long value)
{
    return value > 0 ? std::optional<int>(int(value)) : std::nullopt;
}

// What Exiv2 reads of the opened file; nothing when it can't parse it. Exiv2 opens files by name only:
// it is given the descriptor's own entry under /proc, which is the opened file itself whatever its
// name now leads to.
std::optional<ImageProperties> readMetadata(const PictureFile &file)
{
    initialiseExiv2();
    try {
        const auto image = Exiv2::ImageFactory::open(file.procPath().toStdString());
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        ImageProperties properties;
        properties.pixelWidth = positive(image->pixelWidth());
        properties.pixelHeight = positive(image->pixelHeight());
        properties.orientation = wholeNumberOf(valueOf(exif, "Exif.Image.Orientation"));
        properties.exif.dateTimeOriginal = valueOf(exif, "Exif.Photo.DateTimeOriginal");
        properties.exif.subsecTimeOriginal = valueOf(exif, "Exif.Photo.SubSecTimeOriginal");
        properties.exif.bodySerialNumber = valueOf(exif, "Exif.Photo.BodySerialNumber");
        properties.exif.flash = valueOf(exif, "Exif.Photo.Flash");
        properties.exif.userComment = valueOf(exif, "Exif.Photo.UserComment");
        properties.tiff.dateTime = valueOf(exif, "Exif.Image.DateTime");
        properties.tiff.model = valueOf(exif, "Exif.Image.Model");
        properties.tiff.imageDescription = valueOf(exif, "Exif.Image.ImageDescription");
        return properties;
    } catch (const std::exception &) {
        // Unknown or damaged metadata: treated like a file without properties.
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> textOf(const std::optional<PropertyValue> &value)
{
    if (value && std::holds_alternative<QString>(*value))
        return std::get<QString>(*value);
    return std::nullopt;
}

std::optional<double> numberOf(const std::optional<PropertyValue> &value)
{
    if (value && std::holds_alternative<double>(*value))
        return std::get<double>(*value);
    return std::nullopt;
}

std::optional<int> wholeNumberOf(const std::optional<PropertyValue> &value)
{
    const std::optional<double> number = numberOf(value);
    // Written so that NaN fails the test too.
    if (!number || !(*number > double(std::numeric_limits<int>::min()) - 1)
        || !(*number < double(std::numeric_limits<int>::max()) + 1))
        return std::nullopt;
    return int(*number);
}

std::optional<ImageProperties> readImageProperties(const QString &path)
{
    // Opened the careful way first: what is no regular file (a FIFO would block Exiv2's open) has no
    // properties.
    const std::optional<ImageSource> source = ImageSource::open(path);
    if (!source)
        return std::nullopt;
    std::optional<ImageProperties> properties = readMetadata(*source->file());
    if (RawPhotos::isRaw(path)) {
        // The RAW image's own size and orientation; Exiv2's size may be that of a preview inside the file.
        const auto raw = RawFilter::properties(path);
        if (!raw) {
            if (properties)
                properties->pixelWidth = properties->pixelHeight = std::nullopt;
            return properties;
        }
        ImageProperties result = properties.value_or(ImageProperties {});
        result.pixelWidth = raw->pixelSize.width();
        result.pixelHeight = raw->pixelSize.height();
        result.orientation = raw->orientation;
        return result;
    }
    const std::optional<ImageType> type = source->type();
    if (type == ImageType::heic || type == ImageType::heif) {
        // A HEIF file turns its picture by its own container boxes (its Exif orientation is only
        // informative), and Exiv2 reports the size of one tile of a tiled picture.
        const std::optional<QSize> size = source->uprightSize();
        if (!size)
            return std::nullopt;
        ImageProperties result = properties.value_or(ImageProperties {});
        result.pixelWidth = size->width();
        result.pixelHeight = size->height();
        result.orientation = std::nullopt;
        return result;
    }
    if (!properties && type) {
        // Metadata Exiv2 refuses (a damaged Exif segment) leaves the picture itself readable.
        if (const std::optional<QSize> size = source->pixelSize())
            return ImageProperties { size->width(), size->height() };
    }
    return properties;
}
