#pragma once

#include <QByteArray>
#include <QImage>

// A tiny but real DNG: an uncompressed 16-bit RGGB mosaic in IFD0 with the colour tags a RAW developer
// needs (DNGVersion, ColorMatrix1 for linear sRGB primaries, AsShotNeutral, WhiteLevel), an
// Orientation and, optionally, a JPEG preview: then, as cameras do, IFD0 holds the preview and the
// mosaic moves to its sub-IFD.
namespace TinyDng {

struct Options {
    // The scene as the sensor saw it (stored orientation), sampled into the mosaic; even sizes.
    QImage scene;
    // Exif orientation written to IFD0: how the stored pixels must be turned to be upright.
    int orientation = 1;
    // JPEG bytes stored after the mosaic as the camera's preview; none when empty.
    QByteArray previewJpeg;
};

QByteArray make(const Options &options);

} // namespace TinyDng
