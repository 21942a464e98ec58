/*
 * Rewrites a picture's Exif data through Exiv2 for tests, choosing the stored type by the entry's
 * variant.
 */
#include "ExifFixture.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

namespace ExifFixture {

void write(const QString &path, const QList<Entry> &entries)
{
    const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    // Loads the file's other metadata, such as XMP, which writeMetadata would otherwise drop.
    image->readMetadata();
    Exiv2::ExifData exif;
    for (const Entry &entry : entries) {
        if (const auto *text = std::get_if<std::string>(&entry.value)) {
            exif[entry.key] = *text;
        } else if (const auto *real = std::get_if<double>(&entry.value)) {
            // An explicit value keeps the double; assigning text would use the tag's own type.
            Exiv2::DoubleValue number;
            number.value_.push_back(*real);
            exif.add(Exiv2::ExifKey(entry.key), &number);
        } else {
            Exiv2::UShortValue number;
            number.value_.push_back(std::get<uint16_t>(entry.value));
            exif.add(Exiv2::ExifKey(entry.key), &number);
        }
    }
    image->setExifData(exif);
    image->writeMetadata();
}

} // namespace ExifFixture
