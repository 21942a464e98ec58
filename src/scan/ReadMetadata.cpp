/*
 * Derives a photo record's capture time, camera text and size from parsed image properties, with a
 * fallback where a value is absent.
 */
#include "scan/ReadMetadata.h"

#include "scan/ExifDate.h"

#include <QStringList>

namespace Intake {

std::optional<double> captureTime(const ImageProperties &properties)
{
    // Presence decides, not readability: an Exif date that is there but can't be parsed gives no
    // time, and the TIFF date isn't tried.
    const std::optional<PropertyValue> &date
        = properties.exif.dateTimeOriginal ? properties.exif.dateTimeOriginal : properties.tiff.dateTime;
    const std::optional<QString> text = textOf(date);
    if (!text)
        return std::nullopt;
    std::optional<double> captured = parseExifDate(*text);
    if (const auto subseconds = textOf(properties.exif.subsecTimeOriginal)) {
        const std::optional<double> fraction = parseExifSubseconds(*subseconds);
        // Sub-seconds only refine a date that parsed; alone they give no time.
        if (fraction && captured)
            *captured += *fraction;
    }
    return captured;
}

QString cameraText(const ImageProperties &properties)
{
    QStringList parts;
    if (const auto model = textOf(properties.tiff.model))
        parts.append(*model);
    if (const auto serial = textOf(properties.exif.bodySerialNumber))
        parts.append(*serial);
    return parts.join(u' ');
}

QSize uprightSize(const ImageProperties &properties, QSize decoded)
{
    if (!properties.pixelWidth || !properties.pixelHeight)
        return decoded;
    const QSize stored(*properties.pixelWidth, *properties.pixelHeight);
    // A missing orientation counts as 1; a stored 6000 x 4000 with orientation 6 becomes 4000 x
    // 6000.
    return properties.orientation.value_or(1) >= 5 ? stored.transposed() : stored;
}

} // namespace Intake
