#pragma once

#include "model/Topic.h"

struct Face;

#include <QList>

struct Photo;

// How the eyes of a photo's people are to be read. Pure functions over values, safe on any thread at
// the same time; nothing is cached.
namespace SceneSelection {

// Whether narrowed or closed eyes in the photo read as a candid expression rather than a blink, given
// the photo's tags. Never in a formal group portrait or a photo tagged as a group or studio portrait;
// always in a photo tagged as an interaction, a candid or playful moment or one of the ceremony moments
// where people close their eyes; in a photo of a speaker, an audience or the pick-up only when its one
// subject has closed eyes and a mouth opened at least 0.25.
bool candidEyeContext(const Photo &photo, const QList<Topic> &tags);

// Whether the face reads closed in the photo while its mouth is opened at least 0.25: a laugh or a word
// rather than a blink.
bool closedWithOpenMouth(const Face &face, const Photo &photo);

} // namespace SceneSelection
