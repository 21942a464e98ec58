#include "publish/PublishGeometry.h"

#include <algorithm>

namespace PublishEngine {

namespace {

// Vertical placement of the faces when the picture overflows the canvas height.
constexpr double faceCentreHeight = 0.62; // of the canvas, from the bottom
constexpr double headroomShare = 0.35; // of the faces' vertical span, above the highest face
constexpr double minimumHeadroom = 0.06; // of the picture's height

} // namespace

std::optional<QRectF> placement(QSizeF picture, QSizeF canvas, Fit fit, const QList<PublishFaceBox> &faces)
{
    const double pw = picture.width(), ph = picture.height(), W = canvas.width(), H = canvas.height();
    if (pw < 1 || ph < 1)
        return std::nullopt;
    const double s = fit == Fit::contain ? std::min(W / pw, H / ph) : std::max(W / pw, H / ph);
    const double dw = pw * s, dh = ph * s;
    double x = W / 2 - dw / 2, y = H / 2 - dh / 2;
    if (fit == Fit::cover && !faces.isEmpty()) {
        double minX = faces.first().x, maxR = faces.first().x + faces.first().w;
        double minY = faces.first().y, maxT = faces.first().y + faces.first().h;
        for (const PublishFaceBox &face : faces) {
            minX = std::min(minX, face.x);
            maxR = std::max(maxR, face.x + face.w);
            minY = std::min(minY, face.y);
            maxT = std::max(maxT, face.y + face.h);
        }
        if (dw > W) {
            x = W / 2 - (minX + maxR) / 2 * dw;
            x = std::min(0.0, std::max(W - dw, x));
        }
        if (dh > H) {
            const double centre = (minY + maxT) / 2;
            const double top = std::min(maxT + std::max(headroomShare * (maxT - minY), minimumHeadroom), 1.0);
            y = faceCentreHeight * H - centre * dh;
            if (y + top * dh > H)
                y = H - top * dh;
            y = std::min(0.0, std::max(H - dh, y));
        }
    }
    return QRectF(x, y, dw, dh);
}

QPointF watermarkOrigin(PublishAnchor anchor, QSizeF drawn, QSizeF canvas, double margin)
{
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const double left = margin, centreX = (canvas.width() - drawn.width()) / 2,
                 right = canvas.width() - drawn.width() - margin;
    const double top = canvas.height() - drawn.height() - margin,
                 middle = (canvas.height() - drawn.height()) / 2, bottom = margin;
    const double xs[] = { left, centreX, right }, ys[] = { top, middle, bottom };
    return { xs[column], ys[row] };
}

QRectF flipped(const QRectF &rect, double height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace PublishEngine
