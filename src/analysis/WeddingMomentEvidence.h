#pragma once

#include "model/Photo.h"
#include "model/WeddingMoment.h"
#include "platform/vision/VisionObservations.h"

#include <QList>

// What the scene classification of one wedding photo says about the moment of the day it shows.
// Pure; safe on any thread.
namespace WeddingMomentEvidence {

struct VisualEvidence {
    QList<WeddingMoment> confirmed; // strong-cue table order, `ceremony` last
    QList<WeddingMoment> possible; // suggested but not confirmed, in identification order
    bool surface = false; // looks like an unintended shot of a surface

    bool operator==(const VisualEvidence &) const = default;
};

// labels: the classification's labels in the classifier's order; photo: its faces already detected.
VisualEvidence visualEvidence(const QList<ClassificationObservation> &labels, const Photo &photo);

} // namespace WeddingMomentEvidence
