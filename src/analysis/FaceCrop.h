#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

// Pixel crops of the face and animal measures and the small grey bitmaps they are drawn into.
// Rectangles use a top-left origin in image pixels. Pure functions; any thread.
namespace FaceCrop {

// The crop of `image` stretched into a `size` 8-bit grey bitmap with smooth (area-averaging)
// resampling; transparent pixels count as black. Absent when the crop is empty or drawing fails.
std::optional<QImage> grey(const QImage &image, const QRect &crop, QSize size);

// The smallest value v for which more than `above` of the four-neighbour Laplacian magnitudes
// |4c - (up + down + left + right)| (0 to 1020) over the pixels `margin` or more from every edge of
// `grey` are at most v. `margin` is at least 1.
int laplacianPercentile(const QImage &grey, int margin, int above);

} // namespace FaceCrop
