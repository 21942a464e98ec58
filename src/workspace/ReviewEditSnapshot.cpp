/*
 * Copies a job's manual review fields into a snapshot and back, field by field. Both functions
 * must cover the same fields, since an edit to one missing from either would survive the undo.
 */
#include "workspace/ReviewEditSnapshot.h"

#include "model/WeddingJob.h"

ReviewEditSnapshot reviewEditSnapshot(const WeddingJob &job)
{
    // Initialised by position, so the order must follow the struct's members; `deferredReviews`
    // and `starredIDs` share a type there, and a swap of the two would still compile.
    return ReviewEditSnapshot { job.id, job.decisions, job.deferredReviews, job.explicitSwaps,
        job.manualReplacements, job.momentAnchors, job.ratings, job.starredIDs, job.finderColors,
        job.renamedStems, job.priorityFaceReferences };
}

// `jobID` is not compared with `job.id`; pairing the snapshot with its job is up to the caller.
void restore(WeddingJob &job, const ReviewEditSnapshot &snapshot)
{
    job.decisions = snapshot.decisions;
    job.deferredReviews = snapshot.deferredReviews;
    job.explicitSwaps = snapshot.explicitSwaps;
    job.manualReplacements = snapshot.manualReplacements;
    job.momentAnchors = snapshot.momentAnchors;
    job.ratings = snapshot.ratings;
    job.starredIDs = snapshot.starredIDs;
    job.finderColors = snapshot.finderColors;
    job.renamedStems = snapshot.renamedStems;
    job.priorityFaceReferences = snapshot.priorityFaceReferences;
}
