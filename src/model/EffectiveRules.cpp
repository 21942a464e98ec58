#include "model/EffectiveRules.h"

#include "model/NoteInterpretation.h"
#include "model/WeddingJob.h"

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
    for (Photo &photo : job.photos) {
        if (photo.groupEyesChecked == true)
            photo.useGroupEyes = useGroupEyes;
    }
}
