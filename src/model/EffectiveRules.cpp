#include "model/EffectiveRules.h"

#include "model/NoteInterpretation.h"
#include "model/WeddingJob.h"

#include <algorithm>
#include <utility>

ShootingType type(const WeddingJob &job)
{
    return job.shootingType.value_or(ShootingType::wedding);
}

Rules effectiveRules(const WeddingJob &job)
{
    return interpretNote(job.rules, type(job)).rules;
}

namespace {

// A photo whose group-eye check has run and whose use of it differs from the rules' setting.
bool eyeSettingDiffers(const Photo &photo, bool useGroupEyes)
{
    return photo.groupEyesChecked == true && photo.useGroupEyes != useGroupEyes;
}

bool usesGroupEyes(const WeddingJob &job)
{
    return job.rules.inspectGroupFaces == true;
}

} // namespace

void applyEyeSettings(WeddingJob &job)
{
    const bool useGroupEyes = usesGroupEyes(job);
    // Written only where it changes: the photo list stays shared with the job it was copied from.
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        if (eyeSettingDiffers(std::as_const(job.photos)[i], useGroupEyes))
            job.photos[i].useGroupEyes = useGroupEyes;
    }
}

bool eyeSettingsPending(const WeddingJob &job)
{
    const bool useGroupEyes = usesGroupEyes(job);
    return std::any_of(job.photos.cbegin(), job.photos.cend(),
        [useGroupEyes](const Photo &photo) { return eyeSettingDiffers(photo, useGroupEyes); });
}
