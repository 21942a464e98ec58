/*
 * Copies the vision provider's face observations into the model's `Face` records, taking only the
 * box, yaw and pitch.
 */
#include "scan/InspectFaces.h"

namespace Intake {

std::optional<QList<Face>> inspectionFaces(const QImage &image, const VisionProvider &vision)
{
    const auto observations = vision.faceLandmarks(image);
    // A failed request gives nothing, while a picture without observations gives an empty list, so
    // a caller can tell the two apart.
    if (!observations)
        return std::nullopt;
    QList<Face> faces;
    for (const FaceLandmarkObservation &o : *observations) {
        Face face;
        face.x = o.x;
        face.y = o.y;
        face.w = o.w;
        face.h = o.h;
        face.yaw = o.yaw;
        face.pitch = o.pitch;
        faces.append(face);
    }
    return faces;
}

std::optional<double> inspectionAnimalDetail(const QImage &image, const VisionBox &box)
{
    return std::nullopt;
}

} // namespace Intake
