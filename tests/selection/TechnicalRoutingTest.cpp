/*
 * Checks how photos are routed by the job's quality rules before anything else decides on them.
 * The helpers build one-face photos and put a job through setup, priority-face matching and rule
 * routing, in that order. The outcome is read from two places in the resulting state, the
 * decisions of its working job and the proposals stored by path, and both must agree. The job
 * passed in serves as the untouched copy to compare with. The closing tests run the triage on the
 * same state to see how a routed choice affects it.
 */
#include "SelectionFixtures.h"

#include "selection/EnginePhases.h"
#include "selection/GroupTriage.h"

#include <gtest/gtest.h>

namespace {

using Selection::EngineState;

// Compared character for character inside the expected reasons. Position 1 holds because
// blinking() has a single face.
const QString blinkNote = QStringLiteral("疑似眨眼 · 请核对画面从左数第1位的眼睛");
const QString shakeNote = QStringLiteral("画面多处边缘同向拖影，疑似相机抖动，请放大确认");

// A dated colour frame of one grey with one face, as sharp as a frame needs to be.
Photo frame(const QString &path, Face face)
{
    Photo photo = photoWith({ face }, path);
    // Time, camera and blocks are the same in every frame made here, so two of them pass for the
    // same moment. The last test needs that to get a replacement.
    photo.captured = 100;
    photo.camera = QStringLiteral("X 1");
    photo.blocks = uniformBlocks(90, 90, 90);
    return photo;
}

Photo blinking(const QString &path = QStringLiteral("day/blink.jpg"))
{
    // The box equals the one the open-eyed frames use, so a blink and its open counterpart have
    // their faces in the same place.
    return frame(path, closedFace(0.3, 0.4, 0.2, 0.3));
}

Photo shaken(Photo photo)
{
    photo.technical = TechnicalEvidence { .smear = true };
    return photo;
}

EngineState routed(const WeddingJob &job)
{
    // Routing writes to the state's workingJob, which leaves the caller's job as it was.
    EngineState state = Selection::setUp(job);
    Selection::matchPriorityFaces(state);
    Selection::routeTechnicalRules(state);
    return state;
}

struct Case {
    const char *name;
    QualityRules rules;
    Photo photo;
    std::optional<ManualChoice> choice; // none: not routed
    // Cases that are not routed leave this and the next two fields at their defaults, as the loop
    // moves on before reading them.
    ProposalState state = ProposalState::review;
    QString reason;
    QList<TechnicalIssue> issues;
};

TEST(TechnicalRouting, ChoiceStateAndReasonFollowTheRulesOfThePhotosIssues)
{
    Photo soft = frame(QStringLiteral("day/soft.jpg"), openFace(0.3, 0.4, 0.2, 0.3));
    // Low sharpness raises the focus issue without a sentence of its own, so the reason has to
    // fall back on the issue's label.
    soft.sharpness = 1;
    Photo glare = frame(QStringLiteral("day/glare.jpg"), openFace(0.3, 0.4, 0.2, 0.3));
    glare.faces[0].eyeObstruction = true;
    Photo misfire = frame(QStringLiteral("day/误拍_01.jpg"), openFace(0.3, 0.4, 0.2, 0.3));
    // Adds a focus issue that the misfire case sets no rule for. The proposal still lists it,
    // while the misfire rule alone picks the exclusion.
    misfire.sharpness = 1;
    // Equal modes count as one: keep for eyes and keep for focus give keep. Review for eyes and
    // exclude for focus conflict, which gives review and a reason that spells out where each issue
    // would have gone.
    const QList<Case> cases = {
        { "one exclude rule", { .eyes = QualityMode::exclude }, blinking(), ManualChoice::exclude,
            ProposalState::alternate, "按技术规则移入已排除 · " + blinkNote, { TechnicalIssue::eyes } },
        { "two rules disagree", { .eyes = QualityMode::review, .focus = QualityMode::exclude },
            shaken(blinking()), ManualChoice::review, ProposalState::review,
            "多项技术规则的去向冲突，送待复核 · 眼睛状态 → 移入待复核 · 对焦或抖动 → 移入已排除 · "
                + blinkNote + " · " + shakeNote,
            { TechnicalIssue::eyes, TechnicalIssue::focus } },
        { "two keep rules are one mode", { .eyes = QualityMode::keep, .focus = QualityMode::keep },
            shaken(blinking()), ManualChoice::keep, ProposalState::keep,
            "按技术规则移入已保留 · " + blinkNote + " · " + shakeNote,
            { TechnicalIssue::eyes, TechnicalIssue::focus } },
        { "one review rule", { .focus = QualityMode::review }, shaken(blinking()), ManualChoice::review,
            ProposalState::review, "按技术规则移入待复核 · " + blinkNote + " · " + shakeNote,
            { TechnicalIssue::eyes, TechnicalIssue::focus } },
        { "no notes: the issue labels", { .focus = QualityMode::exclude }, soft, ManualChoice::exclude,
            ProposalState::alternate, QStringLiteral("按技术规则移入已排除 · 对焦或抖动"),
            { TechnicalIssue::focus } },
        { "misfire appended", { .misfire = QualityMode::exclude }, misfire, ManualChoice::exclude,
            ProposalState::alternate,
            QStringLiteral("按技术规则移入已排除 · 文件名标注为误拍或试拍，默认排除"),
            { TechnicalIssue::focus, TechnicalIssue::misfire } },
        // The triage never asks to exclude for glare alone, yet its issue is the eyes and the rule routes.
        { "glare alone under eyes exclude", { .eyes = QualityMode::exclude }, glare, ManualChoice::exclude,
            ProposalState::alternate,
            QStringLiteral("按技术规则移入已排除 · 主要人物眼区有强反光，请放大检查眼睛"),
            { TechnicalIssue::eyes } },
        { "fault only under an automatic rule",
            { .eyes = QualityMode::automatic, .focus = QualityMode::exclude }, blinking(), std::nullopt },
        { "every rule automatic or ignore",
            { .eyes = QualityMode::ignore, .focus = QualityMode::automatic, .exposure = QualityMode::ignore },
            shaken(blinking()), std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WeddingJob job;
        job.photos = { c.photo };
        job.rules.technicalRules = c.rules;
        const EngineState state = routed(job);
        const QString path = c.photo.path;
        // A photo that is not routed must leave no trace, neither a decision nor a proposal.
        if (!c.choice) {
            EXPECT_EQ(state.workingJob.decisions, job.decisions);
            EXPECT_TRUE(state.technicalRuleProposals.empty());
            continue;
        }
        EXPECT_EQ(state.workingJob.decisions.at(path), *c.choice);
        // Stops the test here, before the lookup below reads an entry that is not there.
        ASSERT_TRUE(state.technicalRuleProposals.contains(path));
        // The whole proposal is compared, so a field not named here has to hold its default.
        const Proposal expected {
            .state = c.state, .reason = c.reason, .main = false, .technicalIssues = c.issues
        };
        EXPECT_EQ(state.technicalRuleProposals.at(path), expected);
        EXPECT_TRUE(job.decisions.empty());
    }
}

TEST(TechnicalRouting, GlareAloneIsRoutedAlthoughTheTriageDoesNotAskForExclusion)
{
    Photo glare = frame(QStringLiteral("day/glare.jpg"), openFace(0.3, 0.4, 0.2, 0.3));
    glare.faces[0].eyeObstruction = true;
    WeddingJob job;
    job.photos = { glare };
    job.rules.technicalRules = QualityRules { .eyes = QualityMode::exclude };
    const EngineState state = routed(job);
    // No candidates are needed, as just the flag is read.
    EXPECT_FALSE(Selection::triageInRun(state, glare, {}).requestedExclusion);
    EXPECT_EQ(state.workingJob.decisions.at(glare.path), ManualChoice::exclude);
}

TEST(TechnicalRouting, DecidedAndUnreadablePhotosAreLeftAlone)
{
    Photo unreadable = blinking(QStringLiteral("day/broken.jpg"));
    // The photo blinks as well, so the error is what keeps the exclude rule from touching it.
    unreadable.error = QStringLiteral("无法读取");
    WeddingJob job;
    job.photos = { blinking(), unreadable };
    // Kept by hand against a rule that would exclude it. Equal decisions afterwards show that
    // nothing was overwritten and nothing added.
    job.decisions = { { QStringLiteral("day/blink.jpg"), ManualChoice::keep } };
    job.rules.technicalRules = QualityRules { .eyes = QualityMode::exclude };
    const EngineState state = routed(job);
    EXPECT_EQ(state.workingJob.decisions, job.decisions);
    EXPECT_TRUE(state.technicalRuleProposals.empty());
}

TEST(TechnicalRouting, LaterTriageSeesARoutedExclusionAsThePhotographersOwn)
{
    // A blink with a sharp-eyed frame of the same moment; that frame is soft, and soft frames are excluded.
    Photo open = frame(QStringLiteral("day/open.jpg"), openFace(0.3, 0.4, 0.2, 0.3));
    open.sharpness = 1;
    WeddingJob job;
    job.photos = { blinking(), open };
    // The blink has an eyes issue but no rule for it, so it stays undecided and can still be
    // triaged.
    job.rules.technicalRules = QualityRules { .focus = QualityMode::exclude };
    const EngineState state = routed(job);
    ASSERT_EQ(state.workingJob.decisions.at(open.path), ManualChoice::exclude);
    EXPECT_FALSE(state.workingJob.decisions.contains(QStringLiteral("day/blink.jpg")));
    EXPECT_TRUE(Selection::triageInRun(state, blinking(), job.photos).replacements.isEmpty());

    // The same triage without the routing phase offers the open frame, which shows that the routed
    // exclusion is what emptied the list above.
    EngineState unrouted = Selection::setUp(job);
    EXPECT_EQ(Selection::triageInRun(unrouted, blinking(), job.photos).replacements, QList { open.path });
}

} // namespace
