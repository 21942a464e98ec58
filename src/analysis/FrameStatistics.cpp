/*
 * Reduces a picture to a small fixed-size raster and derives the frame measures from its pixels.
 * raster() has to come first, because measure() walks a fixed number of rows and columns and reads
 * them as 32-bit pixels without checking size or format. One pixel loop fills the luminance plane,
 * the counters and the block sums; sharpness and fingerprint then read the finished plane.
 */
#include "analysis/FrameStatistics.h"

#include <QRgb>

#include <algorithm>
#include <cmath>

namespace FrameStatistics {

namespace {

constexpr int blocksPerSide = 8;
// 128 / 8 = 16. The division must stay exact, or the last pixels of a row would get a block number
// past the grid.
constexpr int blockSide = side / blocksPerSide;
constexpr int colourfulSpread = 7; // max - min of R, G, B at or above this is a colourful pixel
constexpr int monochromeLimit = 163; // fewer colourful pixels than this is a monochrome frame
constexpr double darkLimit = 4; // luminance below this is clipped black
constexpr double brightLimit = 251; // luminance above this is clipped white

double lum(int r, int g, int b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

} // namespace

QImage raster(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // Premultiplied pixels are already composited on black; dropping alpha afterwards keeps that.
    const QImage source = picture.hasAlphaChannel()
        ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : picture.convertToFormat(QImage::Format_RGB32);
    const QImage scaled = source.size() == QSize(side, side)
        ? source
        : source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A white pixel at alpha 128 arrives here premultiplied as 128, 128, 128 and is stored as that
    // grey, opaque.
    QImage result(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < side; ++x)
            out[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    return result;
}

namespace {

// Samples rows 8, 24 up to 120 and columns 5, 19 up to 117, and sets a bit where the left sample
// is strictly brighter than the next one. For r = 2 and k = 3 it compares columns 47 and 61 of row
// 40 and sets bit 19. A flat picture gives 0.
quint64 fingerprint(const std::vector<double> &l)
{
    quint64 hash = 0;
    for (int r = 0; r < 8; ++r) {
        const int y = 8 + 16 * r;
        for (int k = 0; k < 8; ++k) {
            if (l[y * side + 5 + 14 * k] > l[y * side + 5 + 14 * (k + 1)])
                hash |= quint64(1) << (8 * r + k);
        }
    }
    return hash;
}

double sharpness(const std::vector<double> &l)
{
    double sum = 0;
    // The outermost pixels are skipped because they lack a neighbour on one side.
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            const int j = y * side + x;
            sum += std::abs(4 * l[j] - l[j - 1] - l[j + 1] - l[j - side] - l[j + side]);
        }
    }
    return sum / double((side - 2) * (side - 2));
}

} // namespace

Measures measure(const QImage &raster)
{
    Measures m;
    m.luminance.resize(pixelCount);
    std::vector<int> sums(3 * blocksPerSide * blocksPerSide, 0);
    int colourful = 0, dark = 0, bright = 0;
    for (int y = 0; y < side; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(raster.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            const double l = lum(r, g, b);
            m.luminance[y * side + x] = l;
            if (std::max({ r, g, b }) - std::min({ r, g, b }) >= colourfulSpread)
                ++colourful;
            if (l < darkLimit)
                ++dark;
            else if (l > brightLimit)
                ++bright;
            // Pixel (40, 20) lies in block column 2 and row 1, so block 10, whose sums start at
            // index 30.
            const int block = (y / blockSide) * blocksPerSide + x / blockSide;
            sums[3 * block] += r;
            sums[3 * block + 1] += g;
            sums[3 * block + 2] += b;
        }
    }
    m.monochrome = colourful < monochromeLimit;
    m.blocks.resize(qsizetype(sums.size()));
    // Integer division drops the fraction. A block sum is at most 255 * 256 = 65,280, well within
    // int.
    std::transform(
        sums.begin(), sums.end(), m.blocks.begin(), [](int s) { return s / (blockSide * blockSide); });
    // The larger count is used, not the total: 1,638 dark and 819 bright pixels give about 0.1.
    m.clipped = double(std::max(dark, bright)) / pixelCount;
    m.sharpness = sharpness(m.luminance);
    m.fingerprint = fingerprint(m.luminance);
    return m;
}

} // namespace FrameStatistics
