/*
 * Checks how the group pass picks a lead for each photo group, words the proposals and files the
 * other photos as companion, alternate or review candidates. A Shoot builds a job of nearly
 * identical frames, each test changes the one property under study, and Shoot::ranked runs the
 * engine phases up to scoreAndRank. The tests then read the proposals, issues and candidate lists
 * from the returned EngineState. The last two tests carry that state on into the choice phases.
 */
#include "SelectionFixtures.h"

#include "model/Resemblance.h"
#include "selection/EnginePhases.h"
#include "selection/GroupRanking.h"
#include "selection/PhotoScore.h"
#include "selection/Propose.h"
#include "selection/SceneSelectionChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

// Reasons are compared as whole strings, so a change of wording in the engine has to be repeated
// here.
const QString leadText = QStringLiteral("本组主选，可与相似帧对比");
const QString similarText = QStringLiteral("同组相似帧，可换为主选");
const QString plainKeep = QStringLiteral("有画面变化或符合特殊保留设置");

// A shoot of groups of faceless grey frames 100 s apart, so that no frame is another's sharper neighbour.
struct Shoot {
    WeddingJob job;

    // The returned reference points into job.photos. Finish with it before the next add, because
    // appending can move the photos and leave it dangling.
    Photo &add(const QString &path, int grey = 100, const QList<Topic> &topics = {})
    {
        // The first frame is captured at 100 s, the second at 200 s and so on; the first one's
        // time shows up as 00:01:40 in an expected reason.
        job.photos.append(greyFrame(path, 100.0 * (job.photos.size() + 1), grey));
        if (!topics.isEmpty()) {
            if (!job.manualTopics)
                job.manualTopics.emplace();
            job.manualTopics->insert_or_assign(path, topics);
        }
        return job.photos.back();
    }
    // The ids are photo paths. They are not checked against the job, so a test can list a path
    // that has no photo.
    void group(const QList<QString> &ids) { job.groups.append(PhotoGroup { .photos = ids }); }

    // The state after the group pass; `adjust` changes the state the pass starts from.
    EngineState ranked(const std::function<void(EngineState &)> &adjust = {}) const
    {
        // The phases run in this order because each works on the state left by the one before. The
        // adjustment comes after priority matching and technical routing, so the values it inserts
        // are the ones that scoring sees.
        EngineState state = Selection::setUp(job);
        Selection::matchPriorityFaces(state);
        Selection::routeTechnicalRules(state);
        if (adjust)
            adjust(state);
        Selection::scoreAndRank(state);
        return state;
    }
};

// With main left out the expected proposal is not a main pick, so comparing whole proposals also
// checks that an alternate or review photo was not made the lead.
Proposal proposal(ProposalState state, const QString &reason, bool main = false)
{
    return Proposal { .state = state, .reason = reason, .main = main };
}

QList<QString> ids(const QList<QuotaCandidate> &candidates)
{
    QList<QString> result;
    for (const QuotaCandidate &candidate : candidates)
        result.append(candidate.id);
    return result;
}

// Looks through the four candidate lists and returns null when the photo was filed in none. The
// pointer refers into the state's own list, so it holds only while that state lives and its lists
// stay unchanged.
const QuotaCandidate *candidate(const EngineState &state, const QString &id)
{
    for (const auto *list : { &state.leadCandidates, &state.companionCandidates, &state.alternateCandidates,
             &state.reviewCandidates })
        for (const QuotaCandidate &c : *list)
            if (c.id == id)
                return &c;
    return nullptr;
}

TEST(GroupRanking, UnreadableAndMisfiredPhotos)
{
    struct Case {
        // Empty leaves technicalRules unset, so the first case checks the default handling of a
        // misfire.
        std::optional<QualityMode> misfire;
        Proposal expected;
        QList<TechnicalIssue> issues;
        QString lead; // the reason of the group's other photo
    };
    // Used where the misfire is set aside: the group's other entries are then unreadable or
    // absent, which leaves a.jpg with nothing to be compared to.
    const QString alone = QStringLiteral("00:01:40 · 同组可比较的照片只有这一张");
    const QString misfireText = QStringLiteral("文件名标注为误拍或试拍，默认排除");
    const Case cases[] = {
        { {}, proposal(ProposalState::alternate, misfireText), { TechnicalIssue::misfire }, alone },
        { QualityMode::review, proposal(ProposalState::review, misfireText), { TechnicalIssue::misfire },
            alone },
        { QualityMode::ignore, proposal(ProposalState::alternate, similarText), {}, leadText },
    };
    for (const Case &c : cases) {
        Shoot shoot;
        shoot.add(QStringLiteral("day/a.jpg"));
        shoot.add(QStringLiteral("day/误拍_01.jpg"));
        // The photo's error text is expected back word for word as the reason of its technical
        // proposal.
        shoot.add(QStringLiteral("day/broken.jpg")).error = QStringLiteral("无法读取原图");
        shoot.add(QStringLiteral("day/gone.jpg")).error = QStringLiteral("文件已损坏");
        // day/missing.jpg is listed in the group but is not in the job. It must be skipped without
        // getting a proposal.
        shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/误拍_01.jpg"),
            QStringLiteral("day/broken.jpg"), QStringLiteral("day/missing.jpg") });
        shoot.group({ QStringLiteral("day/gone.jpg") });
        if (c.misfire)
            shoot.job.rules.technicalRules = QualityRules { .misfire = *c.misfire };
        const EngineState state = shoot.ranked();
        const auto name = c.misfire ? rawValue(*c.misfire) : QStringLiteral("automatic");

        EXPECT_EQ(state.proposals.at(QStringLiteral("day/broken.jpg")),
            proposal(ProposalState::technical, QStringLiteral("无法读取原图")));
        EXPECT_EQ(state.issuesByID.value(QStringLiteral("day/broken.jpg")),
            QList<TechnicalIssue> { TechnicalIssue::unreadable });
        EXPECT_FALSE(state.proposals.contains(QStringLiteral("day/missing.jpg")));
        EXPECT_EQ(state.proposals.at(QStringLiteral("day/误拍_01.jpg")), c.expected) << name.toStdString();
        EXPECT_EQ(state.issuesByID.value(QStringLiteral("day/误拍_01.jpg")), c.issues) << name.toStdString();
        EXPECT_EQ(
            state.proposals.at(QStringLiteral("day/a.jpg")), proposal(ProposalState::keep, c.lead, true))
            << name.toStdString();
        // A group of unreadable photos only: no score, no lead, no candidate.
        EXPECT_EQ(state.proposals.at(QStringLiteral("day/gone.jpg")).state, ProposalState::technical);
        EXPECT_FALSE(state.localScores.contains(QStringLiteral("day/gone.jpg")));
        EXPECT_FALSE(candidate(state, QStringLiteral("day/broken.jpg")));
        EXPECT_EQ(ids(state.leadCandidates), QList<QString> { QStringLiteral("day/a.jpg") })
            << name.toStdString();
        // Only the ignore case expects no issues, so only there does the misfire compete as an
        // ordinary photo and get filed as a candidate.
        EXPECT_EQ(candidate(state, QStringLiteral("day/误拍_01.jpg")) != nullptr, c.issues.isEmpty())
            << name.toStdString();
    }
}

TEST(GroupRanking, EqualScoresRankByIdAndTheSharperFrameLeads)
{
    Shoot shoot;
    shoot.add(QStringLiteral("day/b.jpg"));
    shoot.add(QStringLiteral("day/a.jpg"));
    shoot.add(QStringLiteral("day/e.jpg"));
    shoot.add(QStringLiteral("day/f.jpg")).sharpness = 11;
    // b.jpg is listed first and was added first, yet a.jpg leads: with equal scores the id
    // decides, not the position. In the second group the sharpness of 11 lifts f.jpg over e.jpg,
    // which the id alone would have put first.
    shoot.group({ QStringLiteral("day/b.jpg"), QStringLiteral("day/a.jpg") });
    shoot.group({ QStringLiteral("day/e.jpg"), QStringLiteral("day/f.jpg") });
    const EngineState state = shoot.ranked();
    EXPECT_EQ(ids(state.leadCandidates),
        (QList<QString> { QStringLiteral("day/a.jpg"), QStringLiteral("day/f.jpg") }));
}

TEST(GroupRanking, PriorityEyesWeighClosedFacesByTheReferences)
{
    Shoot shoot;
    Photo &photo = shoot.add(QStringLiteral("day/a.jpg"));
    const Face open = openFace(0.2, 0.4, 0.1, 0.2);
    const Face closed = closedFace(0.6, 0.4, 0.1, 0.2);
    photo.faces = { open, closed };
    EngineState state = Selection::setUp(shoot.job);
    state.priorityFacesByID.insert(photo.path, { open, closed });
    state.priorityRefCount.insert(photo.path, 3);
    // One open and one closed face with three references give -3, so the open face does not cancel
    // out the closed one. A photo with no entries gives 0.
    EXPECT_EQ(Selection::priorityEyes(state, photo.path), -3);
    EXPECT_EQ(Selection::priorityEyes(state, QStringLiteral("day/none.jpg")), 0);
}

// Three people in a row; `open` of them with open eyes, the others unclear.
QList<Face> lineUp(int open)
{
    QList<Face> faces;
    for (int i = 0; i < 3; ++i) {
        // The faces start at 0.1, 0.4 and 0.7, so they stay apart. With open = 2 the first two
        // have open eyes and the third is unclear, not closed.
        Face face = i < open ? openFace(0.1 + 0.3 * i, 0.4, 0.1, 0.2) : faceAt(0.1 + 0.3 * i, 0.4, 0.1, 0.2);
        faces.append(face);
    }
    return faces;
}

// The two frames pull in opposite directions: a.jpg has three people with open eyes, b.jpg only
// two but more sharpness. Eyes decide by default; once they are ignored, sharpness does.
TEST(GroupRanking, PeopleGroupsRankByEyesUnlessEyesAreIgnored)
{
    for (const bool ignore : { false, true }) {
        Shoot shoot;
        shoot.add(QStringLiteral("day/a.jpg")).faces = lineUp(3);
        Photo &sharper = shoot.add(QStringLiteral("day/b.jpg"));
        sharper.faces = lineUp(2);
        sharper.sharpness = 11;
        shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") });
        if (ignore)
            shoot.job.rules.technicalRules = QualityRules { .eyes = QualityMode::ignore };
        const EngineState state = shoot.ranked();
        // Groups are identified here by their index in job.groups. Ignoring eyes changes the
        // ranking but not the fact that this is a people group.
        EXPECT_TRUE(state.portraitGroups.contains(0));
        const QString lead = ignore ? QStringLiteral("day/b.jpg") : QStringLiteral("day/a.jpg");
        const Photo &photo = *std::ranges::find(shoot.job.photos, lead, &Photo::path);
        EXPECT_EQ(state.proposals.at(lead),
            proposal(
                ProposalState::keep, QStringLiteral("合影主选 · ") + SceneSelection::eyeSummary(photo), true))
            << ignore;
    }
}

TEST(GroupRanking, AManualKeepLeadsEvenWhenRankedThird)
{
    Shoot shoot;
    for (const char *name : { "a", "b", "c" })
        shoot.add(QStringLiteral("day/%1.jpg").arg(QLatin1String(name)));
    shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg"), QStringLiteral("day/c.jpg") });
    // The three frames are equal, so by id c.jpg would rank third. The manual keep alone makes it
    // the main pick, and the two ranked ahead of it become plain alternates.
    shoot.job.decisions[QStringLiteral("day/c.jpg")] = ManualChoice::keep;
    const EngineState state = shoot.ranked();
    EXPECT_EQ(state.proposals.at(QStringLiteral("day/c.jpg")), proposal(ProposalState::keep, leadText, true));
    EXPECT_EQ(
        state.proposals.at(QStringLiteral("day/a.jpg")), proposal(ProposalState::alternate, similarText));
    EXPECT_EQ(
        state.proposals.at(QStringLiteral("day/b.jpg")), proposal(ProposalState::alternate, similarText));
    EXPECT_TRUE(state.leadCandidates.isEmpty()) << "a decided photo files no candidate";
    EXPECT_EQ(ids(state.alternateCandidates),
        (QList<QString> { QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") }));
}

TEST(GroupRanking, ALeadWithNotesGoesToReviewAndTheGroupHasNoMainPick)
{
    Shoot shoot;
    // Both frames are clipped alike, so swapping the lead would not give a clean one. Each goes to
    // review with the note as its reason, and neither is marked main.
    shoot.add(QStringLiteral("day/a.jpg")).clipped = 0.95;
    shoot.add(QStringLiteral("day/b.jpg")).clipped = 0.95;
    shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") });
    const EngineState state = shoot.ranked();
    const QString note = QStringLiteral("大面积极暗或极亮，请检查主体细节");
    EXPECT_EQ(state.proposals.at(QStringLiteral("day/a.jpg")), proposal(ProposalState::review, note));
    EXPECT_EQ(state.proposals.at(QStringLiteral("day/b.jpg")), proposal(ProposalState::review, note));
    ASSERT_EQ(state.reviewCandidates.size(), 2);
    // The first review candidate is still wanted and carries the note as its keep reason, although
    // no lead candidate was filed for the group.
    EXPECT_TRUE(state.reviewCandidates[0].wanted);
    EXPECT_EQ(state.reviewCandidates[0].keepReason, note);
    EXPECT_TRUE(state.leadCandidates.isEmpty());
}

TEST(GroupRanking, TheOnlyPhotoOfAGroupIsWordedForTheType)
{
    struct Case {
        ShootingType type;
        std::optional<double> captured;
        QString reason;
    };
    // Capture times are in seconds: 50400 + 180 + 7 = 50587, which is printed as 14:03:07.
    const double at140307 = 14 * 3600 + 3 * 60 + 7;
    // Wedding and event put the capture time before the text, and without a time both the prefix
    // and its separator go. The other types use wording without a time even though one is set;
    // child gets the general sentence.
    const Case cases[] = {
        { ShootingType::wedding, at140307, QStringLiteral("14:03:07 · 同组可比较的照片只有这一张") },
        { ShootingType::wedding, {}, QStringLiteral("同组可比较的照片只有这一张") },
        { ShootingType::event, at140307, QStringLiteral("14:03:07 · 同组可比较的照片只有这一张") },
        { ShootingType::commerce, at140307, QStringLiteral("独立商品画面，请核对角度、规格或用途") },
        { ShootingType::animal, at140307, QStringLiteral("独立动物画面，便于复核动作与环境覆盖") },
        { ShootingType::plant, at140307, QStringLiteral("独立植物画面，便于复核花叶、微距与生境覆盖") },
        { ShootingType::landscape, at140307, QStringLiteral("独立风光/建筑构图，保留机位与光线变化") },
        { ShootingType::child, at140307, QStringLiteral("独立画面，保留构图和主题变化") },
    };
    for (const Case &c : cases) {
        Shoot shoot;
        // Replaces the 100 s set by add; an empty value clears the time altogether.
        shoot.add(QStringLiteral("day/a.jpg")).captured = c.captured;
        shoot.group({ QStringLiteral("day/a.jpg") });
        shoot.job.shootingType = c.type;
        EXPECT_EQ(shoot.ranked().proposals.at(QStringLiteral("day/a.jpg")),
            proposal(ProposalState::keep, c.reason, true))
            << rawValue(c.type).toStdString();
    }
}

TEST(GroupRanking, PriorityPeopleAndSoftnessKeptOnPurposeAreNamed)
{
    Shoot shoot;
    Photo &photo = shoot.add(QStringLiteral("day/a.jpg"));
    photo.faces = lineUp(1);
    photo.sharpness = 1;
    shoot.group({ photo.path });
    // The frame is made soft on purpose. Preferring blur keeps it as the main pick and adds the
    // softness to the reason, where a review note could otherwise be expected.
    shoot.job.rules.blur = CreativeMode::prefer;
    // Taken by value, so the adjustment and the expected text do not depend on a reference into
    // the job's photo list.
    const Photo copy = photo;
    // The faces and the count are inserted by hand after matching, so no reference photos are
    // needed. Three references with one open face out of three produce the "3" and "1" in the
    // expected reason.
    const EngineState state = shoot.ranked([&](EngineState &s) {
        s.priorityFacesByID.insert(copy.path, copy.faces);
        s.priorityRefCount.insert(copy.path, 3);
    });
    EXPECT_EQ(state.proposals.at(copy.path).reason,
        QStringLiteral("合影主选 · ") + SceneSelection::eyeSummary(copy)
            + QStringLiteral(" · 指定 3 位重点人物，1 位可确认睁眼 · 细节偏软，按本单创作偏好保留"));
}

TEST(GroupRanking, BothVersionsKeepsTheOtherColourVersionOfTheSameFrame)
{
    struct Case {
        bool bothVersions;
        int grey; // the black-and-white frame's grey against the lead's 100: the resemblance
        Proposal expected;
        bool companion;
        bool alternate;
    };
    // At grey 106 the frames are 6 apart and count as the same picture in another colour version;
    // at 112 they are 12 apart and b.jpg becomes an ordinary alternate. With bothVersions off, the
    // close version keeps a reason of its own but is filed in neither list.
    const Case cases[] = {
        { true, 106, proposal(ProposalState::keep, QStringLiteral("按设置保留同画面的另一版本")), true,
            false },
        { true, 112, proposal(ProposalState::alternate, similarText), false, true },
        { false, 106, proposal(ProposalState::alternate, QStringLiteral("相近画面的色彩版本")), false,
            false },
    };
    for (const Case &c : cases) {
        Shoot shoot;
        shoot.add(QStringLiteral("day/a.jpg"));
        shoot.add(QStringLiteral("day/b.jpg"), c.grey).monochrome = true;
        shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") });
        shoot.job.rules.bothVersions = c.bothVersions;
        const EngineState state = shoot.ranked();
        const QString name = QStringLiteral("%1 at %2").arg(c.bothVersions).arg(c.grey);
        EXPECT_EQ(state.proposals.at(QStringLiteral("day/b.jpg")), c.expected) << name.toStdString();
        EXPECT_EQ(state.companionCandidates.size(), c.companion ? 1 : 0) << name.toStdString();
        EXPECT_EQ(state.alternateCandidates.size(), c.alternate ? 1 : 0) << name.toStdString();
    }
}

TEST(GroupRanking, APeopleGroupAllowingSeveralPortraitsWantsItsAlternates)
{
    Shoot shoot;
    shoot.add(QStringLiteral("day/a.jpg")).faces = lineUp(3);
    shoot.add(QStringLiteral("day/b.jpg")).faces = lineUp(2);
    shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") });
    // The override is keyed by the group's id, so the group has to exist first. Allowing three
    // portraits is what makes the second frame wanted here.
    shoot.job.groupPortraitOverrides = { { { shoot.job.groups[0].id, 3 } } };
    const EngineState state = shoot.ranked();
    ASSERT_EQ(state.alternateCandidates.size(), 1);
    const QuotaCandidate &alternate = state.alternateCandidates[0];
    EXPECT_TRUE(alternate.wanted);
    EXPECT_EQ(alternate.keepReason,
        QStringLiteral("按同组合影张数保留 · ") + SceneSelection::eyeSummary(shoot.job.photos[1]));
    // For this kind of alternate the priority is the local score alone, without the resemblance
    // term that the ordinary alternate path adds.
    EXPECT_EQ(alternate.priority, state.localScores.value(QStringLiteral("day/b.jpg")));
}

// How the alternate path treats a second frame against a lead of grey 100.
struct AlternateCase {
    const char *name;
    ShootingType type;
    // Runs after the group and shooting type are set and just before ranking, so it can override
    // either of them as well as both photos.
    std::function<void(Shoot &, Photo &alternate)> change;
    // False differs from none: the photo is then filed as a candidate but not marked as wanted.
    std::optional<bool> wanted; // none: no candidate
    QString keepReason = plainKeep;
    double bonus = 0; // added to d + 0.25 x the local score
    QString reason = similarText;
};

TEST(GroupRanking, AlternatePath)
{
    // A 2 x 2 window of cells whose channels moved 16 each: 192 over the window, a resemblance of 1.
    const auto windowChanged = [](Shoot &, Photo &p) {
        // In a grid eight cells wide these are columns 1 and 2 of rows 1 and 2. Four cells times
        // three channels times 16 is 192, and spread over 64 cells of three channels that averages
        // 1, far below what counts as distinct for the whole frame.
        for (const int cell : { 9, 10, 17, 18 })
            setCell(p.blocks, cell, 116, 116, 116);
    };
    const auto themed = [](Topic lead, Topic alternate) {
        // The topics are captured by value because the returned function runs after this call has
        // ended. It replaces the job's whole topic map, so just these two photos have topics.
        return [lead, alternate](Shoot &shoot, Photo &p) {
            shoot.job.manualTopics
                = { { { QStringLiteral("day/a.jpg"), { lead } }, { p.path, { alternate } } } };
        };
    };
    const auto grey = [](int value) {
        return [value](Shoot &, Photo &p) { p.blocks = uniformBlocks(value, value, value); };
    };
    const auto oneFace = [](double height) {
        return [height](Shoot &shoot, Photo &p) {
            shoot.job.photos[0].faces = { openFace(0.4, 0.4, 0.1, height) };
            // Both photos get the very same face, so only what a case changes besides can tell the
            // portraits apart.
            p.faces = shoot.job.photos[0].faces;
        };
    };
    const QString themeKeep = QStringLiteral("本组主题不同，保留可用备选");
    const QString namedKeep = QStringLiteral("命名角度或商品子目录不同，保留可用备选");
    const QString localKeep = QStringLiteral("局部细节有变化，保留可用备选");
    // The thresholds are tested from both sides: a wedding frame is not distinct at 7 but is at
    // 7.5, a commerce frame not at 5 but at 6. Fields left out of a case keep the defaults for the
    // reason, keep reason and bonus.
    const AlternateCase cases[] = {
        { "wedding, same frame", ShootingType::wedding, [](Shoot &, Photo &) {}, false },
        { "wedding, resemblance 7", ShootingType::wedding, grey(107), false },
        { "wedding, resemblance 7.5 is distinct", ShootingType::wedding,
            [](Shoot &, Photo &p) {
                // A uniform whole-number grey cannot give a resemblance of 7.5. Alternating 108
                // and 107 against 100 gives 32 cells at 8 and 32 at 7, which averages 7.5.
                for (int cell = 0; cell < 64; ++cell)
                    setCell(p.blocks, cell, cell % 2 ? 107 : 108, cell % 2 ? 107 : 108, cell % 2 ? 107 : 108);
            },
            true },
        { "commerce, resemblance 5 is not distinct", ShootingType::commerce, grey(105), false },
        { "commerce, resemblance 6 is distinct", ShootingType::commerce, grey(106), true },
        { "commerce, local change", ShootingType::commerce, windowChanged, true, localKeep },
        { "plant, local change", ShootingType::plant, windowChanged, true, localKeep },
        { "wedding, no local change", ShootingType::wedding, windowChanged, false },
        { "commerce, other product folder", ShootingType::commerce,
            [](Shoot &shoot, Photo &p) {
                p.path = QStringLiteral("sku/b.jpg");
                // The group refers to photos by path, so its entry must change along with the
                // photo or it would name one that is not in the job.
                shoot.job.groups[0].photos[1] = p.path;
            },
            true, namedKeep, 8, QStringLiteral("与本组主选存在已命名角度或子目录差异") },
        { "plant, lead's theme missing", ShootingType::plant, themed(Topic::flower, Topic::foliage), true,
            themeKeep, 8 },
        { "plant, a theme of its own only", ShootingType::plant,
            [](Shoot &shoot, Photo &p) {
                // Only the alternate has a topic. With none on the lead there is nothing to differ
                // from, so neither the keep reason nor the bonus of 8 applies.
                shoot.job.manualTopics = { { { p.path, { Topic::flower } } } };
            },
            false },
        { "wedding has no theme difference", ShootingType::wedding, themed(Topic::vows, Topic::rings),
            false },
        { "blur preferred", ShootingType::wedding,
            [](Shoot &shoot, Photo &p) {
                p.sharpness = 1;
                // The lead is softened to the same value, so the two frames tie again and a.jpg
                // leads by id.
                shoot.job.photos[0].sharpness = 1;
                shoot.job.rules.blur = CreativeMode::prefer;
            },
            true, plainKeep, 12 },
        { "wedding still life, fewer", ShootingType::wedding,
            [](Shoot &shoot, Photo &p) {
                shoot.job.manualTopics = { { { p.path, { Topic::still } } } };
                shoot.job.rules.details = DetailMode::fewer;
            },
            std::nullopt },
        { "plant, fewer but another theme", ShootingType::plant,
            [&](Shoot &shoot, Photo &p) {
                // The counterpart of the wedding case above: asking for fewer details drops a
                // still life there, but here the differing theme keeps the photo, with its bonus.
                themed(Topic::flower, Topic::still)(shoot, p);
                shoot.job.rules.details = DetailMode::fewer;
            },
            true, themeKeep, 8 },
        { "child, one face each, same portrait", ShootingType::child, oneFace(0.2), std::nullopt },
        { "child, one face each, same portrait, fill with similar", ShootingType::child,
            [&](Shoot &shoot, Photo &p) {
                oneFace(0.2)(shoot, p);
                // The repeated portrait is now filed, where the case before files nothing, but it
                // stays unwanted.
                shoot.job.rules.fillWithSimilar = true;
            },
            false },
        { "child, one face each, upright frame", ShootingType::child,
            [&](Shoot &shoot, Photo &p) {
                oneFace(0.2)(shoot, p);
                // The face is unchanged; the turned frame alone makes this a different portrait
                // and so a wanted one.
                std::swap(p.width, p.height);
            },
            true },
        { "commerce, one face each: no portrait test", ShootingType::commerce, oneFace(0.2), false },
    };
    for (const AlternateCase &c : cases) {
        Shoot shoot;
        // The extra sharpness makes a.jpg the lead, so b.jpg takes the alternate path whatever the
        // case changes in it.
        shoot.add(QStringLiteral("day/a.jpg")).sharpness = 11;
        shoot.add(QStringLiteral("day/b.jpg"));
        shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg") });
        shoot.job.shootingType = c.type;
        c.change(shoot, shoot.job.photos[1]);
        const Photo &alternate = shoot.job.photos[1];
        const EngineState state = shoot.ranked();
        ASSERT_EQ(state.proposals.at(shoot.job.photos[0].path).main, true) << c.name;
        // The path is read from the photo because one case renames it.
        EXPECT_EQ(state.proposals.at(alternate.path), proposal(ProposalState::alternate, c.reason)) << c.name;
        ASSERT_EQ(state.alternateCandidates.size(), c.wanted ? 1 : 0) << c.name;
        if (!c.wanted)
            continue;
        const QuotaCandidate &filed = state.alternateCandidates[0];
        EXPECT_EQ(filed.wanted, *c.wanted) << c.name;
        EXPECT_EQ(filed.keepReason, c.keepReason) << c.name;
        const double d = Selection::resemblance(alternate, shoot.job.photos[0], true);
        // For the wedding frame at grey 107, d is 7 and the bonus 0, so the priority is 7 plus a
        // quarter of the local score. For the plant themes d is 0 and the bonus 8.
        EXPECT_DOUBLE_EQ(filed.priority, d + 0.25 * state.localScores.value(alternate.path) + c.bonus)
            << c.name;
    }
}

TEST(GroupRanking, AnAlternateThatCannotBeComparedRanksAboveEveryOtherWithoutNaN)
{
    Shoot shoot;
    shoot.add(QStringLiteral("day/a.jpg"));
    shoot.add(QStringLiteral("day/b.jpg")).blocks.clear();
    shoot.add(QStringLiteral("day/c.jpg"));
    shoot.add(QStringLiteral("day/d.jpg")).blocks.clear();
    shoot.add(QStringLiteral("day/e.jpg")).faces = lineUp(3);
    shoot.add(QStringLiteral("day/f.jpg")).faces = lineUp(3);
    // Index 5 is f.jpg, the sixth photo added. It lacks blocks like b.jpg and d.jpg but belongs to
    // the people group.
    shoot.job.photos[5].blocks.clear();
    shoot.group({ QStringLiteral("day/a.jpg"), QStringLiteral("day/b.jpg"), QStringLiteral("day/c.jpg"),
        QStringLiteral("day/d.jpg") });
    shoot.group({ QStringLiteral("day/e.jpg"), QStringLiteral("day/f.jpg") });
    // Allows the people group a second portrait, which sends f.jpg down the multi-portrait path
    // and gives it a finite priority.
    shoot.job.rules.formalGroupLimit = 2;
    EngineState state = shoot.ranked();
    // Three alternates come from the first group, behind a.jpg, and one from the second.
    ASSERT_EQ(state.alternateCandidates.size(), 4);
    for (const QuotaCandidate &c : std::as_const(state.alternateCandidates)) {
        EXPECT_FALSE(std::isnan(c.priority)) << c.id.toStdString();
        const bool blockless = c.id.endsWith(QLatin1String("b.jpg")) || c.id.endsWith(QLatin1String("d.jpg"));
        // A frame without blocks cannot be measured against the lead, so its priority is infinite
        // and ranks above any finite one. It must not turn into NaN, which would compare false
        // with everything and break the sorting.
        EXPECT_EQ(std::isinf(c.priority), blockless) << c.id.toStdString();
        EXPECT_TRUE(c.wanted || !blockless);
    }
    // The multi-portrait alternate without blocks is ranked by its local score alone.
    state.rules.quantity = QuantityMode::target;
    // Ten is more than the six photos in the job, so the target leaves room for both blockless
    // alternates. Filling the budget also shows that infinite priorities survive the later phases.
    state.rules.count = 10;
    Selection::setUpChoice(state);
    Selection::fillDeliveryBudget(state);
    EXPECT_TRUE(state.chosenIDs.contains(QStringLiteral("day/b.jpg")));
    EXPECT_TRUE(state.chosenIDs.contains(QStringLiteral("day/d.jpg")));
}

TEST(GroupRanking, APhotoListedInTwoGroupsIsTheLaterGroupsCandidate)
{
    Shoot shoot;
    shoot.add(QStringLiteral("day/a.jpg"));
    // With 11, b.jpg beats a.jpg and would lead the first group, but it loses to c.jpg with 12 in
    // the second. It therefore qualifies as a lead in one group and an alternate in the other.
    shoot.add(QStringLiteral("day/b.jpg"), 120).sharpness = 11;
    shoot.add(QStringLiteral("day/c.jpg")).sharpness = 12;
    shoot.group({ QStringLiteral("day/b.jpg"), QStringLiteral("day/a.jpg") });
    // b.jpg is listed twice here as well, so repetition within a group is covered along with
    // repetition across groups.
    shoot.group({ QStringLiteral("day/c.jpg"), QStringLiteral("day/b.jpg"), QStringLiteral("day/b.jpg") });
    EngineState state = shoot.ranked();
    qsizetype filed = 0;
    for (const auto *list : { &state.leadCandidates, &state.companionCandidates, &state.alternateCandidates,
             &state.reviewCandidates })
        for (const QuotaCandidate &c : *list)
            if (c.id == QStringLiteral("day/b.jpg")) {
                ++filed;
                EXPECT_EQ(c.group, 1);
            }
    EXPECT_EQ(filed, 1);
    // The lead candidate from the first group is gone once the later group claims b.jpg, and a.jpg
    // does not move up in its place.
    EXPECT_EQ(ids(state.leadCandidates), QList<QString> { QStringLiteral("day/c.jpg") });
    EXPECT_EQ(
        state.proposals.at(QStringLiteral("day/b.jpg")), proposal(ProposalState::alternate, similarText));
    EXPECT_EQ(state.proposals.at(QStringLiteral("day/c.jpg")).main, true);

    Selection::setUpChoice(state);
    Selection::fillDeliveryBudget(state);
    // The map holds one entry per id, so the sizes match only if no photo is in the pool twice.
    EXPECT_EQ(state.candidateByID.size(), state.candidatePool.size());
    // Runs the complete proposal on the same job, so the repeated ids pass through every phase and
    // not just those called above.
    EXPECT_FALSE(Selection::propose(shoot.job).empty());
}

} // namespace
