/*
 * Checks the triage of one group: the verdict for each photo, the review notes and the issues
 * written back to the engine state. GroupRun holds a job, builds a new EngineState from it on each
 * run, lays forced highlight classes over it and then calls Selection::triageGroup. Tests change
 * the job between runs to see which rule, topic or shooting type raises or silences a reason.
 * Notes are compared as exact text and in order, with the triage's own notes ahead of the
 * verdict's reasons.
 */
#include "SelectionFixtures.h"

#include "selection/EnginePhases.h"
#include "selection/GroupTriage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = HighlightTreatment::Kind;
using Selection::EngineState;
using T = Topic;

// These texts have to match the triage's wording character for character, so a change of wording
// there needs the same change here.
const QString peakText = QStringLiteral("同连拍组主体清晰度明显落后峰值帧（疑似跑焦或羽翼微糊）");
const QString backstageText = QStringLiteral("已标注为幕后花絮，请确认是否交付");
const QString defaultSoft = QStringLiteral("预览细节偏软，请区分有意拖影、柔焦和失焦");
const QString heavyClipping = QStringLiteral("大面积极暗或极亮，请检查主体细节");

// A clean faceless colour frame whose topics are the photographer's own.
Photo frame(const QString &path)
{
    // The empty face list keeps eye and face checks out of tests that are about something else.
    Photo photo = photoWith({}, path);
    photo.captured = 100;
    photo.camera = QStringLiteral("X 1");
    photo.blocks = uniformBlocks(90, 90, 90);
    return photo;
}

// One group's triage over the job's photos, all ranked and usable, in stored order.
struct GroupRun {
    // Tests edit the job directly between runs. run() is const and leaves it as it was.
    WeddingJob job;
    QHash<QString, Kind> highlights; // replaces the computed classes

    // Returns a reference into job.photos for later edits. Another add() may move the list's
    // storage, so the reference must not be used after that.
    Photo &add(Photo photo, const QList<Topic> &topics = {})
    {
        if (!job.manualTopics)
            job.manualTopics.emplace();
        // The path is needed as the key, so this comes before the photo is moved from. An empty
        // list is stored too: it is an entry that says the photo has no topics.
        job.manualTopics->insert_or_assign(photo.path, topics);
        job.photos.append(std::move(photo));
        return job.photos.back();
    }

    std::pair<EngineState, Selection::GroupTriage> run(std::optional<QList<Photo>> usable = {}) const
    {
        // The order matters: setUp comes first, the forced classes then overwrite what it stored,
        // and triageGroup works on the result. It also writes to the state, which is why the state
        // is returned along with the triage.
        EngineState state = Selection::setUp(job);
        for (auto it = highlights.cbegin(); it != highlights.cend(); ++it)
            state.highlightByID.insert(it.key(), it.value());
        Selection::GroupTriage triage
            = Selection::triageGroup(state, job.photos, usable.value_or(job.photos));
        return { std::move(state), std::move(triage) };
    }

    // A path without an entry gives an empty list, so a missing entry and an entry without notes
    // look the same here.
    QList<QString> notes(const QString &path) const { return run().second.reviewNotes.value(path); }
};

Photo animalFrame(const QString &path, std::optional<double> detail)
{
    Photo photo = frame(path);
    // A single subject, so its detail stands for the whole frame. An empty `detail` means it
    // wasn't measured.
    photo.animals
        = QList { AnimalSubject { .kind = QStringLiteral("bird"), .w = 0.3, .h = 0.3, .detail = detail } };
    return photo;
}

// The third bird has no measured detail: it can neither set the peak nor be called soft. The tests
// look for the reason on the second one.
GroupRun animalBurst(double peak, double soft)
{
    GroupRun run;
    run.job.shootingType = ShootingType::animal;
    run.add(animalFrame(QStringLiteral("birds/1.jpg"), peak));
    run.add(animalFrame(QStringLiteral("birds/2.jpg"), soft));
    run.add(animalFrame(QStringLiteral("birds/3.jpg"), std::nullopt));
    return run;
}

TEST(GroupTriage, AnimalFrameClearlySofterThanTheBurstsPeak)
{
    // 13.6 is 0.68 of the peak of 20, and 12 lies below it.
    GroupRun burst = animalBurst(20, 12); // threshold 13.6
    auto [state, triage] = burst.run();
    const TechnicalTriage soft = triage.verdicts.value(QStringLiteral("birds/2.jpg"));
    EXPECT_EQ(soft.reasons, QList { peakText });
    EXPECT_EQ(soft.issues, QList { TechnicalIssue::focus });
    EXPECT_TRUE(soft.requestedReview);
    EXPECT_FALSE(soft.requestedExclusion);
    // The issue must reach the shared state as well as the verdict.
    EXPECT_EQ(state.issuesByID.value(QStringLiteral("birds/2.jpg")), QList { TechnicalIssue::focus });
    EXPECT_TRUE(triage.verdicts.value(QStringLiteral("birds/1.jpg")).reasons.isEmpty());
    EXPECT_TRUE(triage.verdicts.value(QStringLiteral("birds/3.jpg")).reasons.isEmpty());

    // The same burst again, with only the focus rule changed: the request moves from review to
    // exclusion and isn't made twice.
    burst.job.rules.technicalRules = QualityRules { .focus = QualityMode::exclude };
    const TechnicalTriage excluded = burst.run().second.verdicts.value(QStringLiteral("birds/2.jpg"));
    EXPECT_TRUE(excluded.requestedExclusion);
    EXPECT_FALSE(excluded.requestedReview);
}

TEST(GroupTriage, NoPeakCheckForALowPeakOneUsablePhotoOrAChosenEffect)
{
    const QString soft = QStringLiteral("birds/2.jpg");
    // Looks for the one text instead of an empty list, so other reasons on the frame don't affect
    // the answer.
    const auto flagged = [&](const GroupRun &run, std::optional<QList<Photo>> usable = {}) {
        return run.run(usable).second.verdicts.value(soft).reasons.contains(peakText);
    };
    // 0.68 of 14 is 9.52, so 9.5 is just soft enough.
    EXPECT_TRUE(flagged(animalBurst(14, 9.5)));
    // 8 is below 0.68 of 13, which is 8.84, so it's the low peak that stops the check here.
    EXPECT_FALSE(flagged(animalBurst(13, 8)));
    GroupRun burst = animalBurst(20, 12);
    // With one usable photo there is nothing to measure the burst against, although all three are
    // still triaged.
    EXPECT_FALSE(flagged(burst, QList { burst.job.photos[0] }));
    burst.job.rules.blur = CreativeMode::prefer;
    EXPECT_FALSE(flagged(burst));
    // Each setting is put back before the next is tried, so every result has one cause.
    burst.job.rules.blur = CreativeMode::standard;
    burst.job.rules.technicalRules = QualityRules { .focus = QualityMode::ignore };
    EXPECT_FALSE(flagged(burst));
    burst.job.rules.technicalRules.reset();
    // The topic entry stays under the old path, so the renamed frame has none, and the file name
    // is what tells of the effect.
    burst.job.photos[1].path = QStringLiteral("birds/2_panning.jpg");
    EXPECT_FALSE(burst.run().second.verdicts.value(burst.job.photos[1].path).reasons.contains(peakText));
    burst.job.photos[1].path = soft;
    burst.job.manualTopics->insert_or_assign(soft, QList { T::doubleExposure });
    EXPECT_FALSE(flagged(burst));
}

TEST(GroupTriage, BackstageIsAskedAboutOnWeddingsUnlessTheRulesWantIt)
{
    const QString path = QStringLiteral("day/backstage.jpg");
    // `change` runs after the photo is added, so it can adjust a complete job. The frame is
    // otherwise clean, which lets the inner check demand a review request exactly when the
    // backstage reason is there.
    const auto asked = [&](const std::function<void(WeddingJob &)> &change) {
        GroupRun run;
        run.add(frame(path), { T::backstage });
        change(run.job);
        const TechnicalTriage verdict = run.run().second.verdicts.value(path);
        EXPECT_EQ(verdict.requestedReview, verdict.reasons.contains(backstageText));
        return verdict.reasons.contains(backstageText);
    };
    // A job left without a shooting type is treated like a wedding.
    EXPECT_TRUE(asked([](WeddingJob &) {}));
    EXPECT_TRUE(asked([](WeddingJob &job) { job.shootingType = ShootingType::wedding; }));
    EXPECT_FALSE(asked([](WeddingJob &job) { job.shootingType = ShootingType::portrait; }));
    // A minimum of 2 means backstage photos are wanted. A minimum of 0, tried next, doesn't count
    // as a wish.
    EXPECT_FALSE(asked([](WeddingJob &job) {
        job.rules.topicMinimums = std::map<Topic, int> { { T::backstage, 2 } };
    }));
    EXPECT_TRUE(asked([](WeddingJob &job) {
        job.rules.topicMinimums = std::map<Topic, int> { { T::backstage, 0 } };
    }));
    EXPECT_FALSE(asked([](WeddingJob &job) {
        job.rules.subjectPreferences = std::map<Topic, DetailMode> { { T::backstage, DetailMode::more } };
    }));
    EXPECT_TRUE(asked([](WeddingJob &job) {
        job.rules.subjectPreferences = std::map<Topic, DetailMode> { { T::backstage, DetailMode::fewer } };
    }));
}

// One row: `change` edits the run and its single photo, and `notes` is the full expected list in
// order.
struct NoteCase {
    const char *name;
    std::function<void(GroupRun &, Photo &)> change;
    QList<QString> notes;
};

TEST(GroupTriage, ReviewNotesComeFirstThenTheVerdictsReasons)
{
    const QString path = QStringLiteral("day/IMG_1.jpg");
    const auto type = [](GroupRun &run, ShootingType type) { run.job.shootingType = type; };
    const auto soft = [](Photo &photo) { photo.sharpness = 1; };
    const QList<NoteCase> cases = {
        { "clean frame", [](GroupRun &, Photo &) {}, {} },
        { "clipped subject",
            [&](GroupRun &run, Photo &) { run.highlights.insert(path, Kind::clippedSubject); },
            { QStringLiteral("主体区域大面积接近纯白，请检查高光细节") } },
        { "clipped subject, exposure ignored",
            [&](GroupRun &run, Photo &) {
                // Forcing the class spares painting blocks, as the plain grey 90 of frame()
                // wouldn't give it.
                run.highlights.insert(path, Kind::clippedSubject);
                run.job.rules.technicalRules = QualityRules { .exposure = QualityMode::ignore };
            },
            {} },
        { "high key at clipped 0.97",
            [&](GroupRun &run, Photo &photo) {
                // 0.95 is enough for a clipping note in other rows. Here the high key class
                // accounts for the bright areas, so none appears.
                photo.clipped = 0.97;
                run.highlights.insert(path, Kind::highKey);
            },
            {} },
        { "high key under review",
            [&](GroupRun &run, Photo &photo) {
                photo.clipped = 0.97;
                run.highlights.insert(path, Kind::highKey);
                // The review rule adds its own note, and the clipping note still stays away.
                run.job.rules.highKey = CreativeMode::review;
            },
            { QStringLiteral("本单要求复核高调或有意过曝候选") } },
        { "heavy clipping on a product shoot",
            [&](GroupRun &run, Photo &photo) {
                photo.clipped = 0.95;
                // Commerce gets its own wording in place of the general clipping text.
                type(run, ShootingType::commerce);
            },
            { QStringLiteral("大面积接近纯白或纯黑，请区分背景与商品高光、边缘溢出") } },
        { "nearly blank: clipping, no soft note",
            [](GroupRun &, Photo &photo) {
                photo.clipped = 0.999;
                // Softer than the 1 used in the soft rows, yet only clipping is reported, since a
                // nearly blank frame has no detail to judge.
                photo.sharpness = 0.2;
            },
            { heavyClipping } },
        { "soft, no type", [&](GroupRun &, Photo &photo) { soft(photo); }, { defaultSoft } },
        { "soft, portrait",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                // Portrait shares the text of a job without a type. The four types after it each
                // have their own.
                type(run, ShootingType::portrait);
            },
            { defaultSoft } },
        { "soft, commerce",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                type(run, ShootingType::commerce);
            },
            { QStringLiteral("预览细节偏软，请放大检查商品边缘、商标或包装文字") } },
        { "soft, animal",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                type(run, ShootingType::animal);
            },
            { QStringLiteral("预览细节偏软，请检查动物头部及可见眼部，区分运动拖影和失焦") } },
        { "soft, plant",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                type(run, ShootingType::plant);
            },
            { QStringLiteral("预览细节偏软，请检查花蕊、叶脉或预期对焦面，浅景深可另行确认") } },
        { "soft, landscape",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                type(run, ShootingType::landscape);
            },
            { QStringLiteral("预览细节偏软，请区分有意慢门/长曝光与手持轻微抖动") } },
        { "soft, blur preferred",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                // Preferring blur makes softness a wish, so the note is dropped.
                run.job.rules.blur = CreativeMode::prefer;
            },
            {} },
        { "soft double exposure under review",
            [&](GroupRun &run, Photo &photo) {
                soft(photo);
                // Replaces the empty topic list stored by add(). The double exposure explains the
                // softness, which leaves only the review note.
                run.job.manualTopics->insert_or_assign(path, QList { T::doubleExposure });
                run.job.rules.doubleExposure = CreativeMode::review;
            },
            { QStringLiteral("本单要求复核二次曝光") } },
        { "black and white under review, clipped",
            [](GroupRun &run, Photo &photo) {
                // Two notes apply here, which fixes their order: clipping before the
                // black-and-white review.
                photo.monochrome = true;
                photo.clipped = 0.95;
                run.job.rules.bw = CreativeMode::review;
            },
            { heavyClipping, QStringLiteral("本单要求复核黑白片") } },
    };
    for (const NoteCase &c : cases) {
        GroupRun run;
        // The reference stays valid because each row has a new run and adds just this photo.
        Photo &photo = run.add(frame(path));
        c.change(run, photo);
        EXPECT_EQ(run.notes(path), c.notes) << c.name;
    }
}

TEST(GroupTriage, ThePhotosIssuesAndTheNotesFollowTheTriagesOwnReasons)
{
    GroupRun run;
    Photo &photo = run.add(frame(QStringLiteral("day/blink.jpg")), { T::backstage });
    // One closed face, so the expected text names the first person from the left.
    photo.faces = { closedFace(0.3, 0.4, 0.2, 0.3) };
    photo.clipped = 0.95;
    auto [state, triage] = run.run();
    // Clipping comes first although the verdict has reasons of its own; the blink and backstage
    // reasons follow it.
    const QList<QString> expected
        = { heavyClipping, QStringLiteral("疑似眨眼 · 请核对画面从左数第1位的眼睛"), backstageText };
    EXPECT_EQ(triage.reviewNotes.value(photo.path), expected);
    // Three notes but two issues: backstage is a question about delivery, not a technical fault.
    // Eyes precede exposure here, the reverse of the notes.
    EXPECT_EQ(state.issuesByID.value(photo.path), (QList { TechnicalIssue::eyes, TechnicalIssue::exposure }));
}

} // namespace
