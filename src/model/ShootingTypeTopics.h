#pragma once

#include "model/ShootingType.h"
#include "model/Topic.h"

#include <QString>

#include <set>

// Topics read from a scene-classification label or from a photo's path. Pure; the keyword tables are
// built once on first use and only read afterwards, so any thread may call these at any time.

namespace ShootingTypes {

// The topics one classification label stands for, whatever the shooting type. `label` is the
// classifier's identifier, compared exactly (the caller lower-cases and normalises it); `confidence`
// is the classifier's 0 to 1 score, and every threshold is an inclusive single-precision bound.
std::set<Topic> topics(const QString &label, float confidence);

} // namespace ShootingTypes

// The subject topics that a photo's path names for the type. `path` is the photo id (components joined
// by "/"); its extension is removed, the rest lower-cased and each keyword matched as a plain
// substring, so folder names count as well as the file name.
std::set<Topic> namedSubjects(ShootingType type, const QString &path);
