#include "model/PixelCrop.h"

#include <algorithm>
#include <cmath>

QRect pixelCrop(double x, double y, double w, double h, QSize image)
{
    const double width = image.width();
    const double height = image.height();
    const double left = std::max(0.0, std::floor(x * width));
    const double top = std::max(0.0, std::floor((1 - y - h) * height));
    const double right = std::min(width, std::ceil((x + w) * width));
    const double bottom = std::min(height, std::ceil((1 - y) * height));
    if (!(right > left) || !(bottom > top))
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}
