#pragma once

#include "platform/vision/VisionObservations.h"

#include <QImage>

// Image classification: labels with the identifiers the topic and moment rules are written against
// ("dining_room", "wedding_cake", "floor"...), best first.
//
// No classifier that produces those identifiers is available on this platform, so the default one
// reports success with no labels: a photo is never marked as failed for lack of a model, and no label
// is emitted that could not be backed. A real model plugs in behind this interface.
//
// Thread contract: classify is const and may be called from any thread at once.
class SceneClassifier {
public:
    virtual ~SceneClassifier() = default;
    virtual VisionResult<ClassificationObservation> classify(const QImage &image) const = 0;
};

// The default: succeeds with the labels it can tell reliably from pixels, which today are none.
class UnlabelledSceneClassifier final : public SceneClassifier {
public:
    VisionResult<ClassificationObservation> classify(const QImage &image) const override;
};
