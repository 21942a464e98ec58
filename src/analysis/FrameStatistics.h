#pragma once

#include <QImage>
#include <QList>
#include <QtGlobal>

#include <vector>

// The frame measures of one photo, all taken from one 128 x 128 rendering of its decoded picture (the
// "statistics raster"). Pixel (x, y) is column x from the left and row y from the top, both 0 to 127;
// pixel number j = 128 y + x. Channel values and luminance are on the 0-255 scale.
// All functions are pure and safe to call from any thread at the same time.
namespace FrameStatistics {

constexpr int side = 128;
constexpr int pixelCount = side * side;

// The picture stretched to 128 x 128 whatever its aspect ratio, smoothly resampled, with transparent areas
// on black (Format_RGB32). A null picture gives a null image.
QImage raster(const QImage &picture);

struct Measures {
    std::vector<double>
        luminance; // 0.2126 R + 0.7152 G + 0.0722 B per pixel, 16,384 values in pixel-number order
    QList<int> blocks; // 192: mean R, G, B of each 16 x 16 cell, cells row by row from the top left
    double sharpness = 0; // mean absolute Laplacian over the 126 x 126 interior
    double clipped = 0; // share (0..1) of near-black or near-white pixels, whichever is larger
    bool monochrome = false; // fewer than 163 colourful pixels
    quint64 fingerprint = 0; // 64-bit difference hash; bit 8r + k compares two columns of grid row r

    bool operator==(const Measures &) const = default;
};

// Every measure of a 128 x 128 raster made by raster(), in one pass.
Measures measure(const QImage &raster);

} // namespace FrameStatistics
