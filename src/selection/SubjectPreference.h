#pragma once

#include "model/RuleModes.h"
#include "model/ShootingType.h"
#include "model/Topic.h"

#include <QList>

struct Photo;
struct Rules;

// How much a photo's subject matter weighs for the shoot and for the rules' creative settings. Pure;
// any thread.
namespace Selection {

// How important the subject matter is for the type: at a wedding the ceremony and the pick-up (5), the
// elders (4), the bride or groom (2), then an empty scene by the empty-scene rule (-3, 2 or 5); on other
// shoots 3 for one of the type's main topics. Anything else counts by the still-life rule: 2 for more
// details, -2 for fewer, else 0.
double subjectPriority(const QList<Topic> &tags, const Rules &rules, ShootingType type);

// Whether the rules ask for more or fewer photos of these subjects: more wins over fewer whatever the
// order; decoration with or without people falls back on the plain decoration entry.
DetailMode subjectPreference(const QList<Topic> &tags, const Rules &rules);

// Whether the rules ask the photographer to look at this kind of creative frame: black and white under a
// black-and-white review rule; a blurred or smeared frame under a blur review rule.
bool needsCreativeReview(const Photo &photo, const Rules &rules);

} // namespace Selection
