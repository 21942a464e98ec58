#include "platform/vision/BodyPoseFrame.h"

#include "platform/vision/ObjectLabels.h"

#include <algorithm>
#include <cmath>

namespace BodyPoseFrame {

namespace {

// The body below a face box, in face box sizes: the landmark layer's box runs from the brows to the
// chin, about two thirds of a head, and a standing adult is about seven and a half heads tall, so the
// body reaches about 11 box heights below the box's top; a little headroom above, and arms' width
// across (shoulders are about three face widths).
constexpr double headroom = 0.5;
constexpr double bodyHeight = 11.0;
constexpr double bodyWidth = 4.0;

// The network was trained on people who fill most of its input; a quarter more than the person's
// longer side keeps the limbs inside when the box is tight.
constexpr double squareMargin = 1.25;

QRectF pixelsOf(double x, double y, double w, double h, QSize picture)
{
    return { x * picture.width(), (1.0 - y - h) * picture.height(), w * picture.width(),
        h * picture.height() };
}

QRectF bodyBelow(const FaceLandmarkObservation &face, QSize picture)
{
    const QRectF box = pixelsOf(face.x, face.y, face.w, face.h, picture);
    const double width = bodyWidth * box.width();
    return QRectF(box.center().x() - width / 2, box.top() - headroom * box.height(), width,
        (headroom + bodyHeight) * box.height());
}

} // namespace

std::vector<QRectF> people(
    const QList<FaceLandmarkObservation> &faces, const std::vector<HumanObservation> &humans, QSize picture)
{
    const QRectF frame(QPointF(0, 0), QSizeF(picture));
    std::vector<bool> claimed(size_t(faces.size()), false);
    std::vector<QRectF> found;
    for (const HumanObservation &human : humans) {
        if (!(human.confidence >= ObjectLabels::personConfidence))
            continue;
        const VisionBox &b = human.boundingBox;
        QRectF person = pixelsOf(b.x, b.y, b.w, b.h, picture);
        for (qsizetype i = 0; i < faces.size(); ++i) {
            if (!claimed[size_t(i)]
                && person.contains(
                    pixelsOf(faces[i].x, faces[i].y, faces[i].w, faces[i].h, picture).center())) {
                claimed[size_t(i)] = true;
                person = person.united(bodyBelow(faces[i], picture));
                break;
            }
        }
        found.push_back(person.intersected(frame));
    }
    for (qsizetype i = 0; i < faces.size(); ++i) {
        if (!claimed[size_t(i)])
            found.push_back(bodyBelow(faces[i], picture).intersected(frame));
    }
    return found;
}

QRectF square(const QRectF &person)
{
    const double side = squareMargin * std::max(person.width(), person.height());
    return { person.center().x() - side / 2, person.center().y() - side / 2, side, side };
}

QPointF Letterbox::toPicture(QPointF input) const
{
    const double sx = double(source.width()) / std::max(target.width(), 1);
    const double sy = double(source.height()) / std::max(target.height(), 1);
    return { source.left() + (input.x() - target.left()) * sx,
        source.top() + (input.y() - target.top()) * sy };
}

Letterbox letterbox(const QRectF &square, QSize picture, int inputSize)
{
    if (!(square.width() > 0) || !std::isfinite(square.left()) || !std::isfinite(square.top()))
        return {};
    const QRectF inside = square.intersected(QRectF(QPointF(0, 0), QSizeF(picture)));
    const QRect source = inside.toAlignedRect() & QRect(QPoint(0, 0), picture);
    if (source.isEmpty())
        return {};
    const double scale = inputSize / square.width();
    const int left = int(std::lround((source.left() - square.left()) * scale));
    const int top = int(std::lround((source.top() - square.top()) * scale));
    const int right = int(std::lround((source.left() + source.width() - square.left()) * scale));
    const int bottom = int(std::lround((source.top() + source.height() - square.top()) * scale));
    QRect target(QPoint(std::clamp(left, 0, inputSize - 1), std::clamp(top, 0, inputSize - 1)),
        QPoint(std::clamp(right, 1, inputSize) - 1, std::clamp(bottom, 1, inputSize) - 1));
    if (target.isEmpty())
        return {};
    return { source, target };
}

} // namespace BodyPoseFrame
