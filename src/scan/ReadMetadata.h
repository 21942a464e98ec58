#pragma once

#include "imaging/ImageProperties.h"

#include <QSize>
#include <QString>

#include <optional>

// What a photo record takes from its file's image properties. Pure; any thread.
namespace Intake {

// Seconds since 2001-01-01 UTC of the camera's clock: the Exif capture date if present, else the TIFF
// date, plus the Exif sub-seconds. Nothing when the date taken is not text or can't be read.
std::optional<double> captureTime(const ImageProperties &properties);

// The camera model and the body serial number, those present as text, joined with one space; not trimmed.
QString cameraText(const ImageProperties &properties);

// The upright pixel size of the picture: the stored size from the properties, turned for orientations 5
// to 8; without a stored size, the decoded picture's size, which is upright already.
QSize uprightSize(const ImageProperties &properties, QSize decoded);

} // namespace Intake
