#pragma once

#include "model/ShootingType.h"
#include "model/Topic.h"

#include <QList>

#include <set>

// The topics each shooting type works with. Pure; every list is built once on first use and only read
// afterwards, so any thread may call these at any time.

// The type's own theme topics, in the order the pages list them.
const QList<Topic> &primaryThemes(ShootingType type);
// The primary themes followed by the common topics (bird, pet, dog, cat, indoor, outdoor, women,
// double exposure) that they lack, in that order.
const QList<Topic> &themes(ShootingType type);
// The topics the proposal protects first for the type.
const std::set<Topic> &priorities(ShootingType type);

namespace Topics {

// Every topic except `untagged`, in declaration order: the list offered wherever topics are picked
// or counted.
const QList<Topic> &tags();

} // namespace Topics
