/*
 * Turns fractional rectangles into whole-pixel ones inside the image: `pixelCrop` scales and flips
 * the box, `pixelRect` rounds and clips it.
 */
#include "model/PixelCrop.h"

#include <algorithm>
#include <cmath>

QRect pixelRect(double left, double top, double width, double height, QSize image)
{
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height))
        return {};
    // Clipping before rounding gives the same pixels as rounding first, since the image edges are whole.
    const double x0 = std::clamp(std::floor(left), 0.0, double(image.width()));
    const double y0 = std::clamp(std::floor(top), 0.0, double(image.height()));
    // Rounds the far edge, not the width: left 10.4 and width 5.2 cover pixels 10 to 16, six wide.
    const double x1 = std::clamp(std::ceil(left + width), 0.0, double(image.width()));
    const double y1 = std::clamp(std::ceil(top + height), 0.0, double(image.height()));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

QRect pixelCrop(double x, double y, double w, double h, QSize image)
{
    // With y 0.2, h 0.3 and a height of 1000, the top is 500.
    return pixelRect(
        x * image.width(), (1 - y - h) * image.height(), w * image.width(), h * image.height(), image);
}
