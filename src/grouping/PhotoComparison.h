#pragma once

#include "model/ReviewEvidence.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// What the comparison sheet works on: a locked reference photo and the photos to compare with it, in
// order, each once and never the reference. A new comparison has a new random id, which the sheet is
// presented by. A plain value owned by whoever holds it.
struct PhotoComparison {
    QUuid id = QUuid::createUuid();
    QString reference;
    std::optional<ReviewEvidence> review; // shown with the comparison, carried unchanged
    QList<QString> candidates;
    QSet<QString> members; // the reference and every candidate

    PhotoComparison() = default;
    explicit PhotoComparison(const QString &reference, std::optional<ReviewEvidence> review = std::nullopt);

    bool operator==(const PhotoComparison &) const = default;

    // Adds each id that is not a member yet, in order; the first occurrence fixes an id's place.
    void append(const QList<QString> &ids);
};
