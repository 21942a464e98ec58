#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// Views of a QImage as OpenCV matrices for the detectors of this folder. Each returns a matrix that
// owns its pixels (a converted copy), so it stays valid after the QImage goes; rows are top to bottom.

// 8-bit, 3 channels in B, G, R order; empty for a null image.
cv::Mat bgrMat(const QImage &image);

// 8-bit grey; empty for a null image.
cv::Mat greyMat(const QImage &image);

// The image shrunk (area averaging) so that its long side is at most longSide pixels; never enlarged.
cv::Mat shrunkToLongSide(const cv::Mat &image, int longSide);
