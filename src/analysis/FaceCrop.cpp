/*
 * Cuts a pixel crop out of an image as a small grey bitmap, and reads a percentile of edge
 * strength from such a bitmap.
 */
#include "analysis/FaceCrop.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace FaceCrop {

std::optional<QImage> grey(const QImage &image, const QRect &crop, QSize size)
{
    if (image.isNull() || crop.isEmpty() || !image.rect().contains(crop) || size.isEmpty())
        return std::nullopt;
    QImage rgb(crop.size(), QImage::Format_RGB32);
    if (rgb.isNull())
        return std::nullopt;
    // Drawing over opaque black is what makes transparent pixels count as black.
    rgb.fill(Qt::black);
    {
        QPainter painter(&rgb);
        painter.drawImage(QPoint(0, 0), image, crop);
    }
    const QImage out = rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
    // A failed scale or conversion gives a null image, whose size differs from the one asked for.
    if (out.size() != size)
        return std::nullopt;
    return out;
}

int laplacianPercentile(const QImage &grey, int margin, int above)
{
    // One bin for each magnitude: the largest is 4 * 255 = 1020. A margin of 0 would read outside
    // the rows.
    std::array<int, 1021> histogram {};
    for (int y = margin; y < grey.height() - margin; ++y) {
        const uchar *up = grey.constScanLine(y - 1);
        const uchar *row = grey.constScanLine(y);
        const uchar *down = grey.constScanLine(y + 1);
        for (int x = margin; x < grey.width() - margin; ++x)
            ++histogram[std::abs(4 * row[x] - (up[x] + down[x] + row[x - 1] + row[x + 1]))];
    }
    int count = 0;
    for (int v = 0; v < int(histogram.size()); ++v) {
        count += histogram[v];
        if (count > above)
            return v;
    }
    // Reached when the bitmap has no more than `above` pixels inside the margin.
    return int(histogram.size()) - 1;
}

} // namespace FaceCrop
