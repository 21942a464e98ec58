#include "model/EffectiveRules.h"

#include "model/NoteInterpretation.h"
#include "model/WeddingJob.h"

#include <utility>

ShootingType type(const WeddingJob &job)
{
    return job.shootingType.value_or(ShootingType::wedding);
}

Rules effectiveRules(const WeddingJob &job)
{
    return interpretNote(job.rules, type(job)).rules;
}

void applyEyeSettings(WeddingJob &job)
{
    const bool useGroupEyes = job.rules.inspectGroupFaces == true;
    // Written only where it changes: the photo list stays shared with the job it was copied from.
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        const Photo &photo = std::as_const(job.photos)[i];
        if (photo.groupEyesChecked == true && photo.useGroupEyes != useGroupEyes)
            job.photos[i].useGroupEyes = useGroupEyes;
    }
}
