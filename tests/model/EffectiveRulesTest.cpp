/*
 * Checks how a job's rules take effect: effectiveRules adds what the note says for the job's type,
 * and applyEyeSettings carries the group-eye setting to the photos.
 */
#include "model/EffectiveRules.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

TEST(EffectiveRules, NoteReadForTheJobsType)
{
    WeddingJob job;
    job.rules.note = QStringLiteral("敬茶至少10张");
    EXPECT_EQ(type(job), ShootingType::wedding);
    EXPECT_EQ(
        effectiveRules(job).sectionMinimums, (std::map<WeddingSection, int> { { WeddingSection::tea, 10 } }));
    // The minimum of 10 exists only in the returned rules; the job's own stay as they were.
    EXPECT_FALSE(job.rules.sectionMinimums);

    job.shootingType = ShootingType::portrait;
    EXPECT_EQ(type(job), ShootingType::portrait);
    // For a portrait job the same note adds nothing.
    EXPECT_EQ(effectiveRules(job), job.rules);
}

TEST(EffectiveRules, EyeSettingReachesCheckedPhotosOnly)
{
    WeddingJob job;
    // Only the first has groupEyesChecked set to true, so it alone may change below.
    Photo checked, unchecked, notYet;
    checked.groupEyesChecked = true;
    checked.useGroupEyes = true;
    unchecked.groupEyesChecked = false;
    unchecked.useGroupEyes = true;
    notYet.useGroupEyes = false;
    job.photos = { checked, unchecked, notYet };

    applyEyeSettings(job); // inspectGroupFaces absent counts as off
    EXPECT_EQ(job.photos[0].useGroupEyes, false);
    EXPECT_EQ(job.photos[1].useGroupEyes, true);
    EXPECT_EQ(job.photos[2].useGroupEyes, false);

    job.rules.inspectGroupFaces = true;
    applyEyeSettings(job);
    EXPECT_EQ(job.photos[0].useGroupEyes, true);
    EXPECT_EQ(job.photos[1].useGroupEyes, true);
    EXPECT_EQ(job.photos[2].useGroupEyes, false);
}
