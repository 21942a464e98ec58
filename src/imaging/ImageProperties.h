#pragma once

#include <QString>

#include <optional>
#include <variant>

// A metadata value that is present but neither text nor a single number (a list, binary data).
struct OtherValue {
    bool operator==(const OtherValue &) const = default;
};

// One metadata value as the file stores it. Text and numbers stay apart: callers treat a date or a camera
// model stored as a number as if it were missing.
using PropertyValue = std::variant<QString, double, OtherValue>;

// The value when it is present as text.
std::optional<QString> textOf(const std::optional<PropertyValue> &value);
// The value when it is present as a single number.
std::optional<double> numberOf(const std::optional<PropertyValue> &value);
// The value when it is present as a single finite number within the range of int, its fraction cut off;
// a crafted NaN, infinite or huge value reads as absent.
std::optional<int> wholeNumberOf(const std::optional<PropertyValue> &value);

// The Exif values the program reads; each absent when the file does not carry it.
struct ExifDictionary {
    std::optional<PropertyValue> dateTimeOriginal; // "yyyy:MM:dd HH:mm:ss", camera clock
    std::optional<PropertyValue> subsecTimeOriginal; // digits of the fraction of a second
    std::optional<PropertyValue> bodySerialNumber;
    std::optional<PropertyValue> flash; // bit 0: the flash fired
    std::optional<PropertyValue> userComment; // as text, without its character-set prefix

    bool operator==(const ExifDictionary &) const = default;
};

// The TIFF (IFD0) values the program reads.
struct TiffDictionary {
    std::optional<PropertyValue> dateTime;
    std::optional<PropertyValue> model;
    std::optional<PropertyValue> imageDescription;

    bool operator==(const TiffDictionary &) const = default;
};

// The image properties of a picture file's first image. Pixel sizes are as stored, before the
// orientation is applied; `orientation` is the Exif value 1...8 (5 and above: turned by a quarter).
// For camera RAW files, size and orientation are those of the RAW image itself.
struct ImageProperties {
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::optional<int> orientation;
    ExifDictionary exif;
    TiffDictionary tiff;

    bool operator==(const ImageProperties &) const = default;
};

// Reads the properties of a picture file (any standard type or camera RAW). Nothing when the file can't
// be opened or its metadata can't be parsed; a file without Exif gives empty dictionaries. Never throws;
// safe to call from any thread at the same time.
std::optional<ImageProperties> readImageProperties(const QString &path);
