/*
 * Works out which parts of a photo to inspect, turns those boxes into image and view rectangles,
 * and steps through a list of photo ids. Boxes are fractions of the picture with y measured from
 * the bottom edge, so both conversions turn it round to count from the top.
 */
#include "sheets/FocusBoxes.h"

#include "model/EyeState.h"
#include "model/PixelCrop.h"

#include <algorithm>

// Faces come first, animals count only without faces, and the centre box only without either, so
// the result is never empty.
QList<FocusBox> focusBoxes(const Photo &photo)
{
    QList<FocusBox> boxes;
    if (!photo.faces.isEmpty()) {
        QList<Face> faces = photo.faces;
        // Sorts a copy, so people are numbered from left to right and the photo keeps its own
        // order. Faces with equal x stay in their given order.
        std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.x < b.x; });
        for (qsizetype n = 0; n < faces.size(); ++n) {
            const Face &face = faces[n];
            QString label = QStringLiteral("第%1人").arg(n + 1);
            if (eyeState(face, photo) == Face::EyeState::closed)
                label += QStringLiteral("·闭眼");
            boxes.append({ label, QRectF(face.x, face.y, face.w, face.h) });
        }
        return boxes;
    }
    if (photo.animals && !photo.animals->isEmpty()) {
        for (qsizetype n = 0; n < photo.animals->size(); ++n) {
            const AnimalSubject &animal = photo.animals->at(n);
            boxes.append(
                { QStringLiteral("主体%1").arg(n + 1), QRectF(animal.x, animal.y, animal.w, animal.h) });
        }
        return boxes;
    }
    return { { QStringLiteral("画面中心"), QRectF(0.3, 0.3, 0.4, 0.4) } };
}

// Widens the box by 0.08 on each side within the picture. In a 1000 × 1000 image the box (0.5,
// 0.5, 0.2, 0.2) gives left 420, top 220 and 360 each way.
QRect inspectorCrop(const QRectF &box, QSize image)
{
    constexpr double margin = 0.08;
    constexpr double leastPixels = 48;
    const double left = std::max(box.x() - margin, 0.0);
    const double top = std::max(1 - (box.y() + box.height()) - margin, 0.0);
    const double width = std::min(box.width() + 2 * margin, 1 - left);
    const double height = std::min(box.height() + 2 * margin, 1 - top);
    // In small images the side is raised to 48 pixels: 0.16 of 200 would be 32.
    return pixelRect(image.width() * left, image.height() * top, std::max(leastPixels, image.width() * width),
        std::max(leastPixels, image.height() * height), image);
}

// In a 400 × 300 view the box (0.1, 0.6, 0.2, 0.2) is centred on (80, 90) and becomes 80 × 60 from
// (40, 60).
QRectF referenceMark(const QRectF &box, QSizeF view)
{
    const QSizeF size(view.width() * box.width(), view.height() * box.height());
    const QPointF centre(
        view.width() * (box.x() + box.width() / 2), view.height() * (1 - (box.y() + box.height() / 2)));
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

std::optional<int> inspectorPosition(const QList<QString> &ids, const QString &current)
{
    const qsizetype index = ids.indexOf(current);
    return index < 0 ? std::nullopt : std::optional(int(index));
}

std::optional<QString> inspectorStep(const QList<QString> &ids, const QString &current, int offset)
{
    const std::optional<int> index = inspectorPosition(ids, current);
    if (!index)
        return std::nullopt;
    const qsizetype target = qsizetype(*index) + offset;
    // Does not wrap: a step past either end gives nothing, as does an unknown id.
    if (target < 0 || target >= ids.size())
        return std::nullopt;
    return ids[target];
}

QString inspectorPositionText(const QList<QString> &ids, const QString &current)
{
    // Counts from 1. An unknown id reads as the first, and an empty list as "1 / 1".
    return QStringLiteral("%1 / %2 · 支持键盘 P / X / U / ← →")
        .arg(inspectorPosition(ids, current).value_or(0) + 1)
        .arg(std::max<qsizetype>(ids.size(), 1));
}
