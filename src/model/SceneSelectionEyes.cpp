/*
 * Decides from tags, face layout and mouth opening whether closed eyes in a photo are part of an
 * expression.
 */
#include "model/SceneSelectionEyes.h"

#include "model/EyeState.h"
#include "model/Photo.h"
#include "model/SceneSelection.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double leastCandidMouthOpening = 0.25;

bool holdsAny(const QList<Topic> &tags, std::initializer_list<Topic> topics)
{
    return std::any_of(topics.begin(), topics.end(), [&](Topic topic) { return tags.contains(topic); });
}

} // namespace

bool SceneSelection::candidEyeContext(const Photo &photo, const QList<Topic> &tags)
{
    // The refusals come first and so outweigh the tags below: a photo tagged both `group` and
    // `toast` gives false.
    if (formal(photo))
        return false;
    if (holdsAny(tags, { Topic::group, Topic::studioPortrait }))
        return false;
    if (holdsAny(tags,
            { Topic::closeInteraction, Topic::candid, Topic::familyInteraction, Topic::play, Topic::tea,
                Topic::rings, Topic::vows, Topic::toast, Topic::firstDance }))
        return true;
    if (!holdsAny(tags, { Topic::speaker, Topic::audience, Topic::action }))
        return false;
    const QList<Face> faces = subjects(photo);
    // Also rules out an empty list before `front()` is called.
    if (faces.size() != 1)
        return false;
    return closedWithOpenMouth(faces.front(), photo);
}

bool SceneSelection::closedWithOpenMouth(const Face &face, const Photo &photo)
{
    // A face without a measured mouth opening gives false, however its eyes read.
    return eyeState(face, photo) == Face::EyeState::closed && face.mouthOpening
        && *face.mouthOpening >= leastCandidMouthOpening;
}
