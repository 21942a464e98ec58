#include "publish/BlurredBackground.h"

#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace PublishEngine {

namespace {

// A blur this wide is computed on a grid this many times coarser and then enlarged: a Gaussian of
// 28 pixels has no detail that the coarser grid loses, and the blur costs sixteen times less.
constexpr int coarseness = 4;

} // namespace

std::optional<QImage> blurredBackground(const QImage &picture, QSize canvas)
{
    const double pw = picture.width(), ph = picture.height();
    if (pw < 1 || ph < 1 || canvas.isEmpty())
        return std::nullopt;
    const double W = canvas.width(), H = canvas.height();
    const double scale = std::max(W / pw, H / ph);
    const double sw = pw * scale, sh = ph * scale;

    // The coarse grid covers the canvas and a border as wide as the kernel's reach on every side, so
    // that every canvas pixel sees all of its neighbourhood: the picture where it goes on, transparency
    // where it ends.
    const double sigma = blurSigma / coarseness;
    const int reach = int(std::ceil(3 * sigma));
    const int gridW = int(std::ceil(W / coarseness)), gridH = int(std::ceil(H / coarseness));
    QImage grid(gridW + 2 * reach, gridH + 2 * reach, QImage::Format_ARGB32_Premultiplied);
    if (grid.isNull())
        return std::nullopt;
    grid.fill(Qt::transparent);
    {
        QPainter painter(&grid);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture's lower-left corner on the canvas's lower-left corner, in top-left coordinates.
        const QRectF onCanvas(0, H - sh, sw, sh);
        painter.drawImage(QRectF(reach + onCanvas.x() / coarseness, reach + onCanvas.y() / coarseness,
                              onCanvas.width() / coarseness, onCanvas.height() / coarseness),
            picture);
    }
    try {
        cv::Mat pixels(grid.height(), grid.width(), CV_8UC4, grid.bits(), size_t(grid.bytesPerLine()));
        cv::GaussianBlur(
            pixels, pixels, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma, cv::BORDER_CONSTANT);
    } catch (const cv::Exception &) {
        return std::nullopt;
    }

    QImage background(canvas, QImage::Format_ARGB32_Premultiplied);
    if (background.isNull())
        return std::nullopt;
    background.fill(Qt::transparent);
    QPainter painter(&background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(
        QRectF(0, 0, gridW * coarseness, gridH * coarseness), grid.copy(reach, reach, gridW, gridH));
    return background;
}

} // namespace PublishEngine
