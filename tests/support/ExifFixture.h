#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <variant>

// Exif values written into picture files for tests, through Exiv2.
namespace ExifFixture {

struct Entry {
    std::string key; // Exiv2 key, e.g. "Exif.Photo.DateTimeOriginal"
    // Text in the tag's own type, an unsigned short, or a TIFF double (whatever the tag's own type).
    std::variant<std::string, uint16_t, double> value;
};

// Replaces the file's Exif data with the entries (an empty list removes all Exif). Throws on failure.
void write(const QString &path, const QList<Entry> &entries);

} // namespace ExifFixture
