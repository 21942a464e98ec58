#pragma once

#include "model/Face.h"

#include <QList>
#include <QString>

#include <optional>

// What the side-by-side comparison of a photo awaiting review shows with it: the photos to compare it
// with, best first (at most 12 ids), and the face to zoom on, absent when no face is suspect. Held at
// run time only; the job does not store it. A plain value.
struct ReviewEvidence {
    QList<QString> queue;
    std::optional<Face> eye;

    bool operator==(const ReviewEvidence &) const = default;
};
