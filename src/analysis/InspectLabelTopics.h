#pragma once

#include "model/Face.h"
#include "model/ShootingType.h"
#include "model/Topic.h"

#include <QList>
#include <QString>

namespace Intake {

// The topics the inspection's label table adds for one normalised label (spaces as "_") seen at
// confidence c, given the job's type and the photo's faces. A label the table does not name adds
// nothing. Pure.
QList<Topic> labelTableTopics(const QString &label, float c, ShootingType type, const QList<Face> &faces);

} // namespace Intake
