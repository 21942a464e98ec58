/*
 * Builds the state that the later phases work on and adds the first findings about faces. setUp
 * copies the job, cleans the copy, and derives the rules, type and per-photo maps from it, each
 * step using the results of those before. matchPriorityFaces then reads these maps to match the
 * marked faces within each group and to note candid closed eyes.
 */
#include "selection/EnginePhases.h"

#include "grouping/PhotoLookup.h"
#include "model/EffectiveRules.h"
#include "model/PhotoTags.h"
#include "model/SceneSelection.h"
#include "model/SceneSelectionEyes.h"
#include "model/ShootingTypeCapabilities.h"
#include "model/ShootingTypeThemes.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/SharperNeighbors.h"
#include "selection/StableBackgroundBands.h"

namespace Selection {

EngineState setUp(const WeddingJob &job)
{
    EngineState state;
    state.workingJob = job;
    WeddingJob &working = state.workingJob;
    ::applyEyeSettings(working);

    // A band that belongs to the scenery is no fault: no later phase sees it.
    const QSet<QString> scenery = stableBackgroundBands(working);
    // The scenery set is computed before this loop because it is derived from the bands that the
    // loop removes.
    for (Photo &photo : working.photos) {
        if (photo.technical && scenery.contains(photo.path))
            photo.technical->band.reset();
    }

    // photosByID holds copies, so they are taken after the eye settings and the band removal; a
    // later edit to working.photos would not reach them.
    const QHash<QString, const Photo *> lookup = photoLookup(working.photos);
    for (auto it = lookup.cbegin(); it != lookup.cend(); ++it)
        state.photosByID.insert(it.key(), *it.value());

    state.rules = ::effectiveRules(working);
    state.type = ::type(working);
    state.priorities = ::priorities(state.type);

    // Path topics come first because the tags of each photo are built from them; moments, sharper
    // neighbours and candid eyes in turn read the tags.
    state.pathTopicsByID = pathTopicsByID(state.type, working.photos);
    for (const Photo &photo : std::as_const(state.photosByID))
        state.tagsByID.insert(photo.path, ::tags(working, photo, state.pathTopicsByID.value(photo.path)));
    // For other types momentsByID stays empty, so a lookup there yields an empty list.
    if (state.type == ShootingType::wedding) {
        for (auto it = state.tagsByID.cbegin(); it != state.tagsByID.cend(); ++it)
            state.momentsByID.insert(it.key(), WeddingMoments::confirmed(it.value()));
    }
    for (const Photo &photo : std::as_const(state.photosByID))
        state.highlightByID.insert(photo.path, HighlightTreatment::classify(photo, state.rules));
    state.sharperNeighborByID = sharperNeighbors(working, state.rules, state.photosByID, state.tagsByID);
    return state;
}

void matchPriorityFaces(EngineState &state)
{
    const WeddingJob &working = state.workingJob;
    if (working.priorityFaceReferences && !working.priorityFaceReferences->isEmpty()) {
        QHash<QString, QList<PriorityFaceReference>> referencesByPhoto;
        for (const PriorityFaceReference &reference : *working.priorityFaceReferences)
            referencesByPhoto[reference.photoID].append(reference);
        // Groups in order, so that a photo listed twice keeps the values of its later group.
        for (const PhotoGroup &group : working.groups) {
            QList<PriorityFaceReference> references;
            // References are pooled over the group, so a face marked in one frame is sought in the
            // others too. With two marks on one photo and one on another, each known photo of the
            // group gets a count of 3.
            for (const QString &id : group.photos)
                references.append(referencesByPhoto.value(id));
            if (references.isEmpty())
                continue;
            for (const QString &id : group.photos) {
                const auto photo = state.photosByID.constFind(id);
                if (photo == state.photosByID.cend())
                    continue;
                state.priorityFacesByID.insert(id, SceneSelection::matchedPriorityFaces(references, *photo));
                state.priorityRefCount.insert(id, references.size());
            }
        }
    }

    // Closed eyes read as an expression only where eye faults are left to the engine, on a type that shows
    // people, and never against the photographer's own priority faces.
    if (state.rules.quality().eyes != QualityMode::automatic || !supportsPeopleEyes(state.type))
        return;
    // A photo has an entry in priorityRefCount as soon as its group holds a reference, even if no
    // face in it matched, and is then never treated as candid here.
    for (const Photo &photo : std::as_const(state.photosByID)) {
        if (!state.priorityRefCount.contains(photo.path)
            && SceneSelection::candidEyeContext(photo, state.tagsByID.value(photo.path)))
            state.candidEyeIDs.insert(photo.path);
    }
}

} // namespace Selection
