/*
 * Runs the technical triage on synthetic photos and checks its sentences, issues, routing flags
 * and suggested replacements. A clean photo and a Triage at neutral values yield no finding, so
 * whatever a case reports comes from what that case changed. The table tests start from a fresh
 * pair for each row, let the row's function alter it and then call of(). The remaining tests reuse
 * one Triage and change it between calls, so the order of their statements matters.
 */
#include "SelectionFixtures.h"

#include "selection/TechnicalTriage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = HighlightTreatment::Kind;

// Everything the triage is given besides the photo, at its neutral values.
struct Triage {
    QList<Photo> candidates;
    WeddingJob job;
    Rules policy;
    QList<Topic> tags;
    Kind highlight = Kind::ordinary;
    std::optional<QString> sharperNeighbor;
    QList<Face> priorityFaces;
    bool candidEyes = false;

    // Reads the members at the time of the call, so a change made between two calls shows in the
    // second.
    TechnicalTriage of(const Photo &photo) const
    {
        return Selection::triage(
            photo, candidates, job, policy, tags, highlight, sharperNeighbor, priorityFaces, candidEyes);
    }

    void modes(QualityMode eyes, QualityMode focus, QualityMode exposure)
    {
        // Replaces the whole rule set, so a field not listed here falls back to its default. The
        // rules go into the policy, and those inside the job stay as they are.
        policy.technicalRules = QualityRules { .eyes = eyes, .focus = focus, .exposure = exposure };
    }
};

// A 1280 x 960 colour frame of one grey, dated, with nothing wrong with it.
Photo cleanFrame(QList<Face> faces = {}, const QString &path = QStringLiteral("day/IMG_0001.jpg"))
{
    Photo photo = photoWith(std::move(faces), path);
    // The replacement tests count from this time: a candidate at 101 is 1 s later, one at 103 is 3
    // s later.
    photo.captured = 100;
    photo.camera = QStringLiteral("X 1");
    photo.blocks = uniformBlocks(90, 90, 90);
    return photo;
}

// Rows 0 and 1 black, rows 3 and 7 lit, the rest dim; no faces, mostly clipped, soft.
Photo blackBandFrame()
{
    Photo photo = cleanFrame();
    photo.clipped = 0.4;
    // Just under 4.0, the sharpness at which the band is no longer reported unless a flash fired.
    photo.sharpness = 3.9;
    const int rowLevels[8] = { 7, 0, 30, 60, 30, 30, 30, 56 };
    // The 64 cells form 8 rows of 8, so cell / 8 is the row: cells 0 to 7 get level 7, cells 8 to
    // 15 get 0 and cells 24 to 31 get 60. The outer row at 7 shows that nearly black still counts
    // as black.
    for (int cell = 0; cell < 64; ++cell)
        setCell(photo.blocks, cell, 0, rowLevels[cell / 8], 0);
    return photo;
}

ExposureBand darkBand(ExposureBand::Axis axis)
{
    // Just the axis varies between callers: columns are worded as a vertical band, rows as a
    // horizontal one.
    return ExposureBand {
        .axis = axis, .cut = 64, .nearStart = true, .coverage = 0.5, .dark = 10, .contrast = 40
    };
}

// The file name is part of the sentence, so a case that expects it has to set IMG_0002.jpg as the
// sharper neighbour.
const QString sharperSentence = QStringLiteral("同机位相邻帧 IMG_0002.jpg 的细节明显更清晰，请放大检查对焦");
const QString highlightSentence
    = QStringLiteral("预览大面积高光溢出，画面中心也接近白色，请核对主体细节和高调意图");
const QString shadowSentence
    = QStringLiteral("画面中心和四周均接近全黑，未测到清晰的主体细节，请核对欠曝或低调意图");
const QString blackBandSentence = QStringLiteral("画面单侧有横贯全幅的大块纯黑区域，请核对遮挡、闪光或取景");
const QString mouthSentence = QStringLiteral("嘴部张开，请对照邻帧判断是眨眼还是笑眯眼");
const QString glareSentence = QStringLiteral("主要人物眼区有强反光，请放大检查眼睛");
const QString softSentence = QStringLiteral("主体眼面细节偏软，背景较清晰，请核对对焦位置");
const QString shakeSentence = QStringLiteral("画面多处边缘同向拖影，疑似相机抖动，请放大确认");

} // namespace

TEST(TechnicalTriage, SentencesInTheirOrder)
{
    struct Case {
        const char *name;
        // Gets both the photo and the other inputs, since a finding may come from either. It may
        // also replace the photo outright, as the black band case does.
        std::function<void(Photo &, Triage &)> setUp;
        QList<QString> reasons;
    };
    const QList<Case> cases = {
        { "nothing found", [](Photo &, Triage &) {}, {} },
        { "sharper neighbour", [](Photo &, Triage &t) { t.sharperNeighbor = "IMG_0002.jpg"; },
            { sharperSentence } },
        { "highlight loss", [](Photo &, Triage &t) { t.highlight = Kind::possibleHighlightLoss; },
            { highlightSentence } },
        { "shadow loss", [](Photo &, Triage &t) { t.highlight = Kind::possibleShadowLoss; },
            { shadowSentence } },
        { "highlight loss, exposure ignored",
            [](Photo &, Triage &t) {
                t.highlight = Kind::possibleHighlightLoss;
                // Ignoring exposure removes the sentence itself, not just its effect on routing.
                t.modes(QualityMode::automatic, QualityMode::automatic, QualityMode::ignore);
            },
            {} },
        { "black band", [](Photo &p, Triage &) { p = blackBandFrame(); }, { blackBandSentence } },
        { "closed eyes counted from the left over all faces",
            [](Photo &p, Triage &) {
                // Stored out of order on purpose. By x the faces stand at 0.15, 0.45 and 0.65, so
                // the closed ones are first and third. The open face between them takes number 2
                // although it is not reported.
                p.faces = { closedFace(0.65, 0.4, 0.1, 0.15), closedFace(0.15, 0.4, 0.1, 0.15),
                    openFace(0.45, 0.4, 0.1, 0.15) };
            },
            { "疑似眨眼 · 请核对画面从左数第1、3位的眼睛" } },
        { "open mouth at 0.25",
            [](Photo &p, Triage &) {
                p.faces = { closedFace(0.45, 0.4, 0.1, 0.15) };
                // At exactly 0.25 the mouth already counts as open, which adds a second sentence
                // after the blink.
                p.faces[0].mouthOpening = 0.25;
            },
            { "疑似眨眼 · 请核对画面从左数第1位的眼睛", mouthSentence } },
        { "open mouth under a review rule",
            [](Photo &p, Triage &t) {
                p.faces = { closedFace(0.45, 0.4, 0.1, 0.15) };
                p.faces[0].mouthOpening = 0.5;
                // The mouth is wider open than in the case before, yet the hint to tell a blink
                // from a smile is dropped once a rule sends closed eyes to review.
                t.modes(QualityMode::review, QualityMode::automatic, QualityMode::automatic);
            },
            { "疑似眨眼 · 请核对画面从左数第1位的眼睛" } },
        { "glare",
            [](Photo &p, Triage &) {
                p.faces = { openFace(0.45, 0.4, 0.1, 0.15) };
                p.faces[0].eyeObstruction = true;
            },
            { glareSentence } },
        { "soft face on a sharp frame",
            [](Photo &p, Triage &) {
                p.sharpness = 9;
                p.faces = { faceAt(0.4, 0.4, 0.2, 0.3) };
                // The face's detail of 7 stays below the frame's sharpness of 9, which reads as
                // focus behind the subject.
                p.faces[0].detail = 7;
            },
            { softSentence } },
        { "soft face, but a motion picture",
            [](Photo &p, Triage &t) {
                p.sharpness = 9;
                p.faces = { faceAt(0.4, 0.4, 0.2, 0.3) };
                p.faces[0].detail = 7;
                // Same numbers as the case before; the motion tag alone silences the soft-face
                // sentence.
                t.tags = { Topic::motion };
            },
            {} },
        { "shake", [](Photo &p, Triage &) { p.technical = TechnicalEvidence { .smear = true }; },
            { shakeSentence } },
        { "shake, blur preferred",
            [](Photo &p, Triage &t) {
                p.technical = TechnicalEvidence { .smear = true };
                // A preference for blur makes the smear intended, so it is not reported.
                t.policy.blur = CreativeMode::prefer;
            },
            {} },
        { "vertical band after a flash",
            [](Photo &p, Triage &) {
                p.technical
                    = TechnicalEvidence { .band = darkBand(ExposureBand::Axis::columns), .flashFired = true };
            },
            { "检测到贯穿画面的纵向曝光带，疑似闪光同步异常" } },
        { "horizontal band, no flash state",
            [](Photo &p, Triage &) {
                // The flash state is left unset, and the sentence asks to check light and framing
                // as well as flash sync.
                p.technical = TechnicalEvidence { .band = darkBand(ExposureBand::Axis::rows) };
            },
            { "检测到贯穿画面的横向明暗带，请核对闪光同步、光线和取景" } },
        { "everything a face frame can show, in order",
            [](Photo &p, Triage &t) {
                // The black band cannot join this case, as it needs a frame without faces.
                // Highlight loss cannot either, because the photo has one highlight kind and
                // shadow loss takes it.
                t.sharperNeighbor = "IMG_0002.jpg";
                t.highlight = Kind::possibleShadowLoss;
                p.sharpness = 9;
                // The left face is closed, open-mouthed and soft at once, while the glare sits on
                // the right one. Findings of different faces still come out in the fixed order of
                // kinds, not face by face.
                p.faces = { closedFace(0.3, 0.4, 0.2, 0.3), faceAt(0.6, 0.4, 0.2, 0.3) };
                p.faces[0].mouthOpening = 0.3;
                p.faces[0].detail = 7;
                p.faces[1].eyeObstruction = true;
                p.technical = TechnicalEvidence { .band = darkBand(ExposureBand::Axis::rows), .smear = true };
            },
            { sharperSentence, shadowSentence, "疑似眨眼 · 请核对画面从左数第1位的眼睛", mouthSentence,
                glareSentence, softSentence, shakeSentence,
                "检测到贯穿画面的横向明暗带，请核对闪光同步、光线和取景" } },
    };
    for (const Case &test : cases) {
        Photo photo = cleanFrame();
        Triage triage;
        test.setUp(photo, triage);
        // Whole lists are compared, so a wrong order or an extra sentence fails too.
        EXPECT_EQ(triage.of(photo).reasons, test.reasons) << test.name;
    }
}

TEST(TechnicalTriage, IssuesAndRoutingFlags)
{
    struct Case {
        const char *name;
        std::function<void(Photo &, Triage &)> setUp;
        QList<TechnicalIssue> issues;
        // The first two flags say that a rule asked for review or exclusion. The third says that
        // the finding itself calls for review while its rule is automatic: a sharper neighbour
        // sets it under automatic, but under exclude it sets the exclusion flag instead.
        bool review, exclusion, evidence;
    };
    using enum QualityMode;
    const auto closedEyes = [](Photo &p) { p.faces = { closedFace(0.45, 0.4, 0.1, 0.15) }; };
    // Glare counts as an eyes issue but is weaker than a blink: an exclude rule does not set the
    // exclusion flag for it, while a review rule does set the review flag.
    const auto glareOnly = [](Photo &p) {
        p.faces = { openFace(0.45, 0.4, 0.1, 0.15) };
        p.faces[0].eyeObstruction = true;
    };
    const QList<Case> cases = {
        { "closed eyes, no technical rules", [&](Photo &p, Triage &) { closedEyes(p); },
            { TechnicalIssue::eyes }, false, false, false },
        { "closed eyes, excluded",
            [&](Photo &p, Triage &t) { closedEyes(p), t.modes(exclude, automatic, automatic); },
            { TechnicalIssue::eyes }, false, true, false },
        { "glare only, eyes excluded",
            [&](Photo &p, Triage &t) { glareOnly(p), t.modes(exclude, automatic, automatic); },
            { TechnicalIssue::eyes }, false, false, false },
        { "glare only, eyes reviewed",
            [&](Photo &p, Triage &t) { glareOnly(p), t.modes(review, automatic, automatic); },
            { TechnicalIssue::eyes }, true, false, false },
        { "sharper neighbour, focus ignored",
            [](Photo &, Triage &t) {
                t.sharperNeighbor = "IMG_0002.jpg";
                // Ignoring focus removes the issue as well, so nothing is left to route.
                t.modes(automatic, ignore, automatic);
            },
            {}, false, false, false },
        { "sharper neighbour, automatic", [](Photo &, Triage &t) { t.sharperNeighbor = "IMG_0002.jpg"; },
            { TechnicalIssue::focus }, false, false, true },
        { "sharper neighbour, focus excluded",
            [](Photo &, Triage &t) {
                t.sharperNeighbor = "IMG_0002.jpg";
                t.modes(automatic, exclude, automatic);
            },
            { TechnicalIssue::focus }, false, true, false },
        { "blurred alone", [](Photo &p, Triage &) { p.sharpness = 2.0; }, { TechnicalIssue::focus }, false,
            false, false },
        { "blurred, blur preferred",
            [](Photo &p, Triage &t) {
                p.sharpness = 2.0;
                // Blur by choice clears the issue that the same sharpness raised above.
                t.policy.blur = CreativeMode::prefer;
            },
            {}, false, false, false },
        { "clipped subject", [](Photo &, Triage &t) { t.highlight = Kind::clippedSubject; },
            { TechnicalIssue::exposure }, false, false, false },
        { "clipped share above 0.92", [](Photo &p, Triage &) { p.clipped = 0.95; },
            { TechnicalIssue::exposure }, false, false, false },
        { "clipped share of a high-key frame",
            [](Photo &p, Triage &t) {
                p.clipped = 0.95;
                // The same clipped share of 0.95 is accepted once the frame is judged high-key.
                t.highlight = Kind::highKey;
            },
            {}, false, false, false },
        { "highlight loss, automatic", [](Photo &, Triage &t) { t.highlight = Kind::possibleHighlightLoss; },
            { TechnicalIssue::exposure }, false, false, true },
        { "highlight loss, reviewed",
            [](Photo &, Triage &t) {
                t.highlight = Kind::possibleHighlightLoss;
                t.modes(automatic, automatic, review);
            },
            { TechnicalIssue::exposure }, true, false, false },
        { "black band, automatic", [](Photo &p, Triage &) { p = blackBandFrame(); },
            { TechnicalIssue::exposure }, false, false, true },
        { "everything at once",
            [&](Photo &p, Triage &t) {
                closedEyes(p);
                p.sharpness = 1;
                // This kind raises the exposure issue without the evidence flag, so three issues
                // together still leave the flags unset. The issues come out as eyes, focus,
                // exposure.
                t.highlight = Kind::clippedSubject;
            },
            { TechnicalIssue::eyes, TechnicalIssue::focus, TechnicalIssue::exposure }, false, false, false },
    };
    for (const Case &test : cases) {
        Photo photo = cleanFrame();
        Triage triage;
        test.setUp(photo, triage);
        // One call supplies all four checks, so the issues and flags belong to the same result.
        const TechnicalTriage result = triage.of(photo);
        EXPECT_EQ(result.issues, test.issues) << test.name;
        EXPECT_EQ(result.requestedReview, test.review) << test.name;
        EXPECT_EQ(result.requestedExclusion, test.exclusion) << test.name;
        EXPECT_EQ(result.evidenceNeedsReview, test.evidence) << test.name;
    }
}

TEST(TechnicalTriage, WhoseEyesCount)
{
    const Face subject = closedFace(0.2, 0.4, 0.1, 0.15);
    const Face priority = closedFace(0.6, 0.4, 0.1, 0.15);
    Photo photo = cleanFrame({ subject, priority });
    const QString both = QStringLiteral("疑似眨眼 · 请核对画面从左数第1、2位的眼睛");
    // The number counts over all faces in the frame, so the priority face stays second even when
    // the first is not reported.
    const QString priorityOnly = QStringLiteral("疑似眨眼 · 请核对画面从左数第2位的眼睛");

    Triage triage;
    triage.priorityFaces = { priority };
    EXPECT_EQ(triage.of(photo).reasons, QList<QString> { both }); // the priority face is not listed twice

    // Candid eyes excuse the ordinary subject but not the priority face.
    triage.candidEyes = true;
    EXPECT_EQ(triage.of(photo).reasons, QList<QString> { priorityOnly });
    // With no priority face left, candid eyes excuse everyone and the same photo gives no
    // sentence.
    triage.priorityFaces.clear();
    EXPECT_TRUE(triage.of(photo).reasons.isEmpty());

    // A small priority face counts without the width rule.
    Photo small = cleanFrame({ openFace(0.1, 0.4, 0.3, 0.4), closedFace(0.6, 0.4, 0.07, 0.1) });
    small.useGroupEyes = true;
    // Set before the face is copied into the priority list below, so that the copy carries the
    // same reading.
    small.faces[1].refinedEye = QStringLiteral("疑似闭眼");
    Triage priorityTriage;
    EXPECT_TRUE(priorityTriage.of(small).reasons.isEmpty());
    priorityTriage.priorityFaces = { small.faces[1] };
    EXPECT_EQ(priorityTriage.of(small).reasons, QList<QString> { priorityOnly });

    // Two ways to switch off the eye check: animal and plant jobs do so even under an automatic
    // rule, and a wedding job does so when eyes are ignored.
    for (const auto &[type, mode] : { std::pair { ShootingType::animal, QualityMode::automatic },
             std::pair { ShootingType::plant, QualityMode::automatic },
             std::pair { ShootingType::wedding, QualityMode::ignore } }) {
        Triage none;
        none.job.shootingType = type;
        none.modes(mode, QualityMode::automatic, QualityMode::automatic);
        none.priorityFaces = { priority };
        // Adds glare to a photo that already has closed eyes, so both eye findings have to vanish,
        // even for a priority face.
        photo.faces[0].eyeObstruction = true;
        const TechnicalTriage result = none.of(photo);
        EXPECT_TRUE(result.reasons.isEmpty());
        EXPECT_TRUE(result.issues.isEmpty());
    }
}

TEST(TechnicalTriage, BlackBandTest)
{
    Triage triage;
    EXPECT_EQ(triage.of(blackBandFrame()).reasons, QList<QString> { blackBandSentence });

    Photo bottom = blackBandFrame(); // the same band upside down
    QList<int> flipped;
    // A row is 8 cells of three values, hence 24. Taking row 7 first puts the two black rows at
    // the bottom.
    for (int row = 7; row >= 0; --row)
        flipped.append(bottom.blocks.mid(row * 24, 24));
    bottom.blocks = flipped;
    EXPECT_EQ(triage.of(bottom).reasons, QList<QString> { blackBandSentence });

    Photo steady = blackBandFrame();
    // At 4.0 the frame is sharp enough that the black rows alone are not reported.
    steady.sharpness = 4.0;
    EXPECT_TRUE(triage.of(steady).reasons.isEmpty());
    // A fired flash brings the finding back at the same sharpness.
    steady.technical = TechnicalEvidence { .flashFired = true };
    EXPECT_EQ(triage.of(steady).reasons, QList<QString> { blackBandSentence });

    Photo banded = blackBandFrame();
    // With a measured exposure band the frame gets the band's sentence alone, so the same dark
    // area is not reported twice.
    banded.technical = TechnicalEvidence { .band = darkBand(ExposureBand::Axis::rows) };
    EXPECT_EQ(triage.of(banded).reasons,
        QList<QString> { "检测到贯穿画面的横向明暗带，请核对闪光同步、光线和取景" });

    Photo dim = blackBandFrame();
    // A single value of 8 breaks the row, where the level of 7 used by the helper still passed.
    setCell(dim.blocks, 0, 8, 0, 0); // one block of the outer row not black
    EXPECT_TRUE(triage.of(dim).reasons.isEmpty());
    Photo faced = blackBandFrame();
    // Even a face of 0.01 by 0.01 is enough to rule the finding out.
    faced.faces = { faceAt(0.4, 0.4, 0.01, 0.01) };
    EXPECT_TRUE(triage.of(faced).reasons.isEmpty());
    Photo shortBlocks = blackBandFrame();
    // Leaves 191 of the 192 values. An incomplete grid is not judged.
    shortBlocks.blocks.removeLast();
    EXPECT_TRUE(triage.of(shortBlocks).reasons.isEmpty());
}

TEST(TechnicalTriage, Replacements)
{
    // A shaken frame and candidates of the same moment: 1 s later, same camera, framing and blocks.
    const auto shaken = [](double sharpness) {
        Photo photo = cleanFrame();
        photo.sharpness = sharpness;
        photo.technical = TechnicalEvidence { .smear = true };
        return photo;
    };
    const auto candidate = [](const QString &name, double sharpness) {
        Photo photo = cleanFrame({}, "day/" + name);
        // One second after the shaken frame, close enough to count as the same moment.
        photo.captured = 101;
        photo.sharpness = sharpness;
        return photo;
    };
    Triage triage;
    // The photo's own path never replaces it, however clean the record offered.
    triage.candidates = { candidate("IMG_0001.jpg", 5), candidate("A.jpg", 2.2), candidate("B.jpg", 2.09) };
    // For a frame of sharpness 0.9, a candidate at 2.2 is enough and one at 2.09 is not.
    EXPECT_EQ(triage.of(shaken(0.9)).replacements, QList<QString> { "day/A.jpg" });

    triage.candidates = { candidate("A.jpg", 4.29), candidate("B.jpg", 4.3) };
    // The bar rises with the photo's own sharpness: against 2.0 a candidate needs 4.3, and 4.29
    // falls short, although 2.2 was enough against 0.9.
    EXPECT_EQ(triage.of(shaken(2.0)).replacements, QList<QString> { "day/B.jpg" });

    struct Case {
        const char *name;
        // Gets the job too, because a decision on the candidate or the type of shoot can rule it
        // out.
        std::function<void(Photo &, WeddingJob &)> change;
        bool replaces;
    };
    // Each row departs from a candidate that is accepted. Pairs of rows mark the limits: a clipped
    // share of 0.91 passes and 0.92 does not, five differing fingerprint bits pass and six do not.
    // A candidate that was kept may still replace, one excluded or sent to review may not.
    const QList<Case> cases = {
        { "clean", [](Photo &, WeddingJob &) {}, true },
        { "clipped 0.92", [](Photo &c, WeddingJob &) { c.clipped = 0.92; }, false },
        { "clipped 0.91", [](Photo &c, WeddingJob &) { c.clipped = 0.91; }, true },
        { "excluded", [](Photo &c, WeddingJob &j) { j.decisions[c.path] = ManualChoice::exclude; }, false },
        { "sent to review", [](Photo &c, WeddingJob &j) { j.decisions[c.path] = ManualChoice::review; },
            false },
        { "kept", [](Photo &c, WeddingJob &j) { j.decisions[c.path] = ManualChoice::keep; }, true },
        { "vision failed", [](Photo &c, WeddingJob &) { c.visionFailed = true; }, false },
        { "smeared too", [](Photo &c, WeddingJob &) { c.technical = TechnicalEvidence { .smear = true }; },
            false },
        { "black and white", [](Photo &c, WeddingJob &) { c.monochrome = true; }, false },
        { "3 s later", [](Photo &c, WeddingJob &) { c.captured = 103; }, false },
        { "other camera", [](Photo &c, WeddingJob &) { c.camera = "X 2"; }, false },
        { "6 fingerprint bits", [](Photo &c, WeddingJob &) { c.fingerprint = 0b111111; }, false },
        { "5 fingerprint bits", [](Photo &c, WeddingJob &) { c.fingerprint = 0b11111; }, true },
        { "another look", [](Photo &c, WeddingJob &) { c.blocks = uniformBlocks(98, 98, 98); }, false },
        { "another aspect", [](Photo &c, WeddingJob &) { c.height = 1000; }, false },
        { "another folder", [](Photo &c, WeddingJob &) { c.path = "night/C.jpg"; }, true },
        { "another folder on a product job",
            [](Photo &c, WeddingJob &j) {
                // Product jobs require the same folder, while the default job above accepts a
                // candidate from another one.
                j.shootingType = ShootingType::commerce;
                c.path = "night/C.jpg";
            },
            false },
    };
    for (const Case &test : cases) {
        Triage t;
        Photo other = candidate("C.jpg", 5);
        // Has to run before the candidate is copied into the list, or its changes would not reach
        // the triage.
        test.change(other, t.job);
        t.candidates = { other };
        EXPECT_EQ(t.of(shaken(0.9)).replacements.size(), test.replaces ? 1 : 0) << test.name;
    }
}

TEST(TechnicalTriage, ReplacementsAnswerEachFinding)
{
    Triage triage;
    // Closed eyes: the counterpart's face in the same place must read open, wide enough.
    Photo blink = cleanFrame({ closedFace(0.4, 0.4, 0.1, 0.15) });
    // Shifted by 0.01 from the closed face, which still counts as the same place.
    Photo open = cleanFrame({ openFace(0.41, 0.4, 0.1, 0.15) }, "day/open.jpg");
    Photo narrow = open;
    narrow.path = "day/narrow.jpg";
    // In the right place, but an openness of 0.18 is too little to pass as open.
    narrow.faces[0].eyeOpenness = 0.18;
    Photo moved = open;
    moved.path = "day/moved.jpg";
    // Shifted by a full face width, so it is no longer taken for the same face.
    moved.faces[0].x = 0.5;
    triage.candidates = { narrow, moved, open, blink };
    EXPECT_EQ(triage.of(blink).replacements, QList<QString> { "day/open.jpg" });

    // Nothing is searched while a rule asks for review or exclusion, or the evidence does.
    triage.modes(QualityMode::review, QualityMode::automatic, QualityMode::automatic);
    EXPECT_TRUE(triage.of(blink).replacements.isEmpty());
    Triage neighbour;
    // Under an automatic focus rule the neighbour makes the evidence ask for review, so even the
    // open frame accepted above is not offered.
    neighbour.sharperNeighbor = "IMG_0002.jpg";
    neighbour.candidates = { open };
    EXPECT_TRUE(neighbour.of(blink).replacements.isEmpty());

    // A sharper neighbour under a keep rule asks nothing more of the candidate than that it is clean.
    neighbour.modes(QualityMode::automatic, QualityMode::keep, QualityMode::automatic);
    Photo elsewhere = cleanFrame({}, "day/elsewhere.jpg");
    // Far from the photo's time of 100, so it would fail a same-moment test.
    elsewhere.captured = 5000;
    neighbour.candidates = { elsewhere };
    EXPECT_EQ(neighbour.of(cleanFrame()).replacements, QList<QString> { "day/elsewhere.jpg" });

    // A flash band: the clean copy needs no same-moment match, only the flash replacement test.
    Photo flashed = cleanFrame();
    flashed.technical = TechnicalEvidence {
        .band = ExposureBand { .axis = ExposureBand::Axis::rows,
            .cut = 100,
            .nearStart = false,
            .coverage = 0.95,
            .dark = 10,
            .contrast = 60 },
        .flashFired = true,
    };
    // Has a face where the flashed frame has none, and the same capture time.
    Photo copy = cleanFrame({ faceAt(0.4, 0.4, 0.1, 0.15) }, "day/copy.jpg");
    Triage flash;
    flash.candidates = { copy };
    EXPECT_EQ(flash.of(flashed).replacements, QList<QString> { "day/copy.jpg" });
    // Three seconds apart is too far for the flash test, although a sharper neighbour under a keep
    // rule set no time limit.
    copy.captured = 103;
    // The list holds its own copy, so the new time counts only after it is assigned again.
    flash.candidates = { copy };
    EXPECT_TRUE(flash.of(flashed).replacements.isEmpty());
}
