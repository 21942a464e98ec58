/*
 * Answers any picture, even a null one, with an empty success.
 */
#include "platform/vision/SceneClassifier.h"

VisionResult<ClassificationObservation> UnlabelledSceneClassifier::classify(const QImage &image) const
{
    return std::vector<ClassificationObservation> {};
}
