/*
 * Converts pictures to the pixel layouts OpenCV works on and scales matrices down. Both
 * conversions go through wrapped(), which changes the QImage's format and copies the result into a
 * matrix.
 */
#include "platform/vision/CvImage.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

cv::Mat wrapped(const QImage &image, QImage::Format format, int type)
{
    const QImage converted = image.convertToFormat(format);
    const cv::Mat view(converted.height(), converted.width(), type,
        const_cast<uchar *>(converted.constBits()), static_cast<size_t>(converted.bytesPerLine()));
    // The view borrows converted's pixels, which go when this function returns, hence the deep
    // copy.
    return view.clone();
}

} // namespace

cv::Mat bgrMat(const QImage &image)
{
    if (image.isNull())
        return {};
    cv::Mat rgb = wrapped(image, QImage::Format_RGB888, CV_8UC3);
    cv::cvtColor(rgb, rgb, cv::COLOR_RGB2BGR);
    return rgb;
}

cv::Mat greyMat(const QImage &image)
{
    if (image.isNull())
        return {};
    return wrapped(image, QImage::Format_Grayscale8, CV_8UC1);
}

cv::Mat shrunkToLongSide(const cv::Mat &image, int longSide)
{
    const int side = std::max(image.cols, image.rows);
    // This result shares its pixels with the argument, unlike a shrunk one.
    if (image.empty() || side <= longSide)
        return image;
    const double scale = double(longSide) / side;
    cv::Mat out;
    cv::resize(image, out, cv::Size(), scale, scale, cv::INTER_AREA);
    return out;
}
