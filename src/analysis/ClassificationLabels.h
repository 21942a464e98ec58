#pragma once

#include "platform/vision/VisionObservations.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reading the identifiers of an image classification the way the topic and moment rules match them.
// Pure functions; safe on any thread.
namespace ClassificationLabels {

// The names of one identifier: split at ",", empty pieces dropped, each trimmed of surrounding spaces
// and tabs (line breaks stay) and lowercased; with spacesToUnderscores every space in a name becomes "_"
// ("Dining Room" gives "dining_room").
QStringList normalised(const QString &identifier, bool spacesToUnderscores);

// A confidence as the thresholds read it: a NaN counts as 0, below every threshold.
float comparable(float confidence);

// The score of every name (with "_" for spaces) of the labels: the highest confidence given to it.
QHash<QString, float> scoreTable(const QList<ClassificationObservation> &labels);

} // namespace ClassificationLabels
