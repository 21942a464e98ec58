/*
 * Checks the tests for faults in a single photo and for pairs of similar frames. Most cases change
 * one value around a threshold and leave the rest acceptable, so that a failure points to one
 * rule. The first half covers misfires, closed eyes and soft faces; the second half covers
 * exposure bands and whether a clean frame may replace a banded one, down to the blocks that are
 * compared. Face positions and sizes are fractions of the frame, while band positions run on a
 * scale of 128.
 */
#include "selection/FaultChecks.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

namespace {

// The reasons are compared in full, so a change to their wording has to be made here as well.
const QString emptyFrame = QStringLiteral("画面几乎全黑或全白，缺少可交付细节，疑似误触或测试帧");
const QString markedName = QStringLiteral("文件名标注为误拍或试拍，默认排除");
const QString surface = QStringLiteral("疑似地面误拍 · 未检测到人物、婚礼布置或可交付细节");

// Name marks are found in any letter case and in the stem only. An empty frame needs both signs,
// heavy clipping and very low sharpness: 0.999 with 0.3 is one, while 0.995 with 0.3 or 0.999 with
// 0.4 isn't.
TEST(MisfireReason, NamesAndEmptyFrames)
{
    const struct {
        const char *path;
        double clipped;
        double sharpness;
        std::optional<QString> reason;
    } cases[] = {
        { "a/IMG_0001-Flash-Test.CR3", 0, 10, markedName },
        { "a/误拍_002.jpg", 0, 10, markedName },
        { "flash-test-ok", 0, 10, markedName }, // no extension: the whole name is the stem
        { "a/TEST-SHOT_7.JPG", 0, 10, markedName },
        { "a/测试曝光.heic", 0, 10, markedName },
        { "误拍/IMG_0002.jpg", 0, 10, std::nullopt }, // only the file name counts, not its folder
        { "a/IMG_0003.test-shot", 0, 10, std::nullopt }, // nor its extension
        { "a/误拍_002.jpg", 0.999, 0.3, emptyFrame }, // the empty frame is named first
        { "a/IMG_0004.jpg", 0.999, 0.3, emptyFrame },
        { "a/IMG_0004.jpg", 0.995, 0.3, std::nullopt },
        { "a/IMG_0004.jpg", 0.999, 0.4, std::nullopt },
    };
    for (const auto &c : cases) {
        // The paths hold Chinese text as UTF-8 bytes and have to be decoded as such for the marks
        // to be found.
        Photo photo = photoWith({}, QString::fromUtf8(c.path));
        photo.clipped = c.clipped;
        photo.sharpness = c.sharpness;
        // A portrait shoot is used on purpose: names and empty frames count there too, while the
        // surface rule, limited to weddings, stays out of the way.
        EXPECT_EQ(Selection::misfireReason(photo, ShootingType::portrait, {}, Rules {}), c.reason) << c.path;
    }
}

// The surface sign is only a hint and yields to anything that suggests a deliberate picture: a
// detail, decor or venue topic, a double exposure, or a wish for more details.
TEST(MisfireReason, SurfaceOnlyOnWeddingsWithoutDeliberateSubjects)
{
    Photo photo = photoWith();
    photo.likelyUnintendedSurface = true;
    const Rules rules;
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, {}, rules), surface);
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, { Topic::bride }, rules), surface);
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::portrait, {}, rules), std::nullopt);
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::weddingPortrait, {}, rules), std::nullopt);

    // The bride stays in the list to show that one protecting topic is enough beside one that
    // protects nothing.
    for (const Topic topic : { Topic::details, Topic::still, Topic::decorPeople, Topic::decorEmpty,
             Topic::venue, Topic::weddingDetails, Topic::doubleExposure })
        EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, { Topic::bride, topic }, rules),
            std::nullopt)
            << rawValue(topic).toStdString();

    Rules more;
    more.details = DetailMode::more;
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, {}, more), std::nullopt);
    Rules fewer;
    fewer.details = DetailMode::fewer;
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, {}, fewer), surface);

    photo.likelyUnintendedSurface = false;
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, {}, rules), std::nullopt);
    // An unknown sign is treated like a negative one, so a photo that was never examined isn't
    // rejected.
    photo.likelyUnintendedSurface.reset();
    EXPECT_EQ(Selection::misfireReason(photo, ShootingType::wedding, {}, rules), std::nullopt);
}

// A closed eye counts only on a face at least 0.45 times as wide as the widest one and no narrower
// than 0.032, so bystanders in the background don't spoil a picture.
TEST(ClosedSubjectEyes, OnlyFacesWideEnoughToMatter)
{
    // Stored group verdicts read closed at any size; least width max(0.032, 0.45 x 0.2) = 0.09.
    Face wide = faceAt(0.1, 0.3, 0.2, 0.2);
    // At 0.08 this face is just under the least width of 0.09 and must be left out, although it
    // would count if it were alone.
    Face middle = faceAt(0.4, 0.3, 0.08, 0.08);
    Face narrow = faceAt(0.6, 0.3, 0.06, 0.06);
    // Works through pointers because the faces are copied into the photo afterwards; the verdict
    // has to be on them by then.
    for (Face *face : { &wide, &middle, &narrow })
        face->refinedEye = QStringLiteral("疑似闭眼");
    Photo photo = photoWith({ wide, middle, narrow });
    // Makes the stored group verdict decide instead of the face's own.
    photo.useGroupEyes = true;
    EXPECT_EQ(Selection::closedSubjectEyes(photo), QList<Face> { wide });

    // Alone in the frame, 0.45 x 0.03 = 0.0135 would let it pass, so it is the fixed minimum that
    // excludes it.
    Face tiny = faceAt(0.4, 0.3, 0.03, 0.03);
    tiny.refinedEye = QStringLiteral("疑似闭眼");
    photo.faces = { tiny };
    EXPECT_TRUE(Selection::closedSubjectEyes(photo).isEmpty()); // below 0.032 even when alone

    // Without group verdicts the face's own verdict counts, in stored order; open eyes never.
    const Face right = closedFace(0.6, 0.3, 0.2, 0.2);
    // Half as wide as the widest face, 0.1 against a least width of 0.09, so it still counts.
    const Face left = closedFace(0.1, 0.3, 0.1, 0.1);
    const Face open = openFace(0.3, 0.3, 0.2, 0.2);
    EXPECT_EQ(Selection::closedSubjectEyes(photoWith({ right, open, left })), (QList<Face> { right, left }));
    // 0.05 x 1280 = 64 preview pixels: too small for a verdict of its own.
    EXPECT_TRUE(Selection::closedSubjectEyes(photoWith({ closedFace(0.1, 0.3, 0.05, 0.1) })).isEmpty());
    EXPECT_TRUE(Selection::closedSubjectEyes(photoWith()).isEmpty());
}

// A face is soft when its detail is low for a frame that is itself sharp enough to judge. Small
// faces are left alone unless they are very soft, and turned faces are held to a stricter test,
// since they show less detail anyway.
TEST(SoftMainFace, SingleFaceRules)
{
    const struct {
        const char *what;
        double sharpness;
        // Pixel widths in the cases refer to the 1280 preview and not to the 6000 pixels of the
        // file: 0.0625 x 1280 = 80 and 0.0546875 x 1280 = 70.
        double w;
        std::optional<double> detail;
        // Only the size of the angle matters: 0.6 and -0.6 both count as turned, 0.57 doesn't.
        std::optional<double> yaw;
        bool soft;
    } cases[] = {
        { "very soft face on a sharp frame", 9, 0.2, 7, {}, true },
        { "detail above 21", 9, 0.2, 22, {}, false },
        { "no detail", 9, 0.2, {}, {}, false },
        { "frame too soft to judge", 1.9, 0.2, 7, {}, false },
        { "sharpness 2.0 is judged", 2.0, 0.2, 15, {}, true },
        { "very soft face 80 preview pixels wide", 9, 0.0625, 8, {}, true },
        { "very soft face 70 preview pixels wide", 9, 0.0546875, 8, {}, false },
        { "face narrower than 0.076", 9, 0.075, 15, {}, false },
        { "turned face, detail above 16", 10, 0.2, 17, 0.6, false },
        { "turned face, detail 16 on a sharp frame", 10, 0.2, 16, -0.6, true },
        { "turned face on a softer frame", 7, 0.2, 12, 0.6, false },
        { "yaw 0.57 is not turned", 7, 0.2, 12, 0.57, true },
    };
    for (const auto &c : cases) {
        Face face = faceAt(0.4, 0.3, c.w, 0.3);
        face.detail = c.detail;
        face.yaw = c.yaw;
        Photo photo = photoWith({ face });
        photo.width = 6000;
        photo.height = 4000;
        photo.sharpness = c.sharpness;
        EXPECT_EQ(Selection::softMainFace(photo), c.soft) << c.what;
    }
    // Wide enough at 0.2 and with a detail that is soft in the cases above, so only the height can
    // clear it.
    Photo tooShort = photoWith({ faceAt(0.4, 0.3, 0.2, 0.1) });
    tooShort.faces[0].detail = 15;
    EXPECT_FALSE(Selection::softMainFace(tooShort)); // shorter than 0.12
    EXPECT_FALSE(Selection::softMainFace(photoWith()));
    // A face without any size can't be judged, however low its detail.
    Photo zeroSized = photoWith({ faceAt(0.4, 0.3, 0, 0) });
    zeroSized.faces[0].detail = 5;
    EXPECT_FALSE(Selection::softMainFace(zeroSized));
}

// When the main face is soft but not extremely so, a second face of similar height has to show
// that the focus went elsewhere, with at least 2.2 times the detail. For 13 that is 28.6, so 30 is
// enough and 28 isn't.
TEST(SoftMainFace, SecondFaceDecides)
{
    const struct {
        double mainDetail;
        // Set against the main height of 0.25. The second face has a say only above 0.75 x 0.25 =
        // 0.1875; both numbers are exact in binary, so the boundary itself is tested.
        double secondHeight;
        std::optional<double> secondDetail;
        bool soft;
    } cases[] = {
        { 13, 0.2, 30, true }, // 30 >= 2.2 x 13
        { 13, 0.2, 28, false }, { 13, 0.2, {}, false }, // an absent detail counts as 0
        { 13, 0.1875, 28, true }, // exactly 0.75 x as tall
        { 12, 0.2, 5, true }, // the main face is soft enough on its own
    };
    for (const auto &c : cases) {
        Face main = faceAt(0.6, 0.3, 0.1, 0.25);
        main.detail = c.mainDetail;
        Face second = faceAt(0.2, 0.3, 0.1, c.secondHeight);
        second.detail = c.secondDetail;
        Photo photo = photoWith({ second, main }); // the taller face leads, though it stands right
        photo.sharpness = 5;
        EXPECT_EQ(Selection::softMainFace(photo), c.soft) << c.mainDetail << " " << c.secondHeight;
    }
}

// Darkness lowers the measured detail, so for an open-eyed face the value is multiplied by 128 /
// luma, at most 1.8, before it is compared with 18. This needs a detail of at least 1.12 times the
// sharpness: 12 passes at 10 (11.2) but not at 11 (12.32).
TEST(SoftMainFace, DarkFaceAllowance)
{
    // One open-eyed face 128 preview pixels wide, centred on cell (row 1, column 1) counted from the top.
    const struct {
        const char *what;
        int red, green, blue;
        double detail;
        double sharpness;
        bool eyesOpen;
        bool soft;
    } cases[] = {
        { "luma 80: factor 1.6 lifts 12 to 19.2", 80, 80, 80, 12, 10, true, false },
        { "luma 120 is light enough", 120, 120, 120, 12, 10, true, true },
        { "black block: factor 1.8", 0, 0, 0, 12, 10, true, false },
        { "detail below 1.12 x sharpness", 80, 80, 80, 12, 11, true, true },
        { "closed eyes skip the allowance", 80, 80, 80, 12, 10, false, true },
        // 10050 / 100 = 100.5, a real: 128 / 100.5 x 14.1 = 17.96 stays below 18.
        { "luma divides as a real", 2, 139, 0, 14.1, 12, true, true },
    };
    // In the last case a luma cut to a whole 100 would give 1.28 x 14.1 = 18.05 and clear the face
    // by mistake.
    for (const auto &c : cases) {
        Face face = c.eyesOpen ? openFace(0.1, 0.7, 0.1, 0.15) : closedFace(0.1, 0.7, 0.1, 0.15);
        face.detail = c.detail;
        Photo photo = photoWith({ face });
        photo.sharpness = c.sharpness;
        photo.blocks = uniformBlocks(200, 200, 200);
        // The face is centred at 0.15 across and 0.775 up, which is 0.225 from the top. Times 8
        // that is column 1 and row 1, so cell 9. All other cells are bright, so reading a wrong
        // one would give no allowance.
        setCell(photo.blocks, 9, c.red, c.green, c.blue);
        EXPECT_EQ(Selection::softMainFace(photo), c.soft) << c.what;
    }
    Face face = openFace(0.1, 0.7, 0.1, 0.15);
    face.detail = 12;
    Photo photo = photoWith({ face });
    // A full signature has 8 x 8 x 3 = 192 values and this one lacks the last cell. Black blocks
    // earn the greatest factor above, so the soft verdict shows that none was applied.
    photo.blocks = uniformBlocks(0, 0, 0).mid(0, 189); // no full signature: no allowance
    EXPECT_TRUE(Selection::softMainFace(photo));
}

// Makes a frame without faces whose only oddity is the band. `cut` is the position of its edge on
// the scale of 128, along rows or columns.
Photo banded(ExposureBand::Axis axis, int cut, double dark, std::optional<bool> flashFired)
{
    Photo photo = photoWith();
    photo.technical = TechnicalEvidence {
        .band = ExposureBand { .axis = axis,
            .cut = cut,
            .nearStart = false,
            .coverage = 0.5,
            .dark = dark,
            .contrast = 30 },
        .flashFired = flashFired,
    };
    return photo;
}

// A band counts when the flash fired or when it is darker than 14. A dark one is still excused as
// natural light if it is marked as such, runs along columns and misses the only subject.
TEST(MeaningfulBand, FlashDarknessAndNaturalLight)
{
    using Axis = ExposureBand::Axis;
    EXPECT_FALSE(Selection::meaningfulBand(photoWith()));
    Photo noBand = photoWith();
    // Technical evidence may exist without a band and then means the same as no evidence.
    noBand.technical = TechnicalEvidence {};
    EXPECT_FALSE(Selection::meaningfulBand(noBand));

    EXPECT_FALSE(Selection::meaningfulBand(banded(Axis::rows, 64, 20, std::nullopt)));
    EXPECT_FALSE(Selection::meaningfulBand(banded(Axis::rows, 64, 20, false)));
    EXPECT_TRUE(Selection::meaningfulBand(banded(Axis::rows, 64, 20, true)));
    EXPECT_FALSE(Selection::meaningfulBand(banded(Axis::rows, 64, 14, std::nullopt)));
    const Photo dark = banded(Axis::rows, 64, 13.5, std::nullopt);
    // The result is the band itself, unchanged, so callers can go on with its position.
    EXPECT_EQ(Selection::meaningfulBand(dark), dark.technical->band);

    // A natural light edge at c = 16 / 128 = 0.125.
    const struct {
        QList<Face> faces;
        Axis axis;
        std::optional<bool> boundary;
        bool fault;
    } cases[] = {
        { { faceAt(0.5, 0.3, 0.2, 0.3) }, Axis::columns, true, false }, // misses the only subject
        { { faceAt(0.1, 0.3, 0.2, 0.3) }, Axis::columns, true, true }, // crosses it
        { { faceAt(0.5, 0.3, 0.2, 0.3), faceAt(0.75, 0.3, 0.2, 0.3) }, Axis::columns, true, true },
        { {}, Axis::columns, true, true },
        { { faceAt(0.5, 0.3, 0.2, 0.3) }, Axis::columns, std::nullopt, true },
        { { faceAt(0.5, 0.3, 0.2, 0.3) }, Axis::rows, true, true },
    };
    for (const auto &c : cases) {
        // The darkness of 10 makes each band a fault by itself, so a case without one owes that to
        // the natural light rule alone.
        Photo photo = banded(c.axis, 16, 10, std::nullopt);
        photo.faces = c.faces;
        photo.naturalLightBoundary = c.boundary;
        EXPECT_EQ(Selection::meaningfulBand(photo).has_value(), c.fault) << c.faces.size();
    }
}

// Meets every condition on the banded side, some only just: 17.5 is below the 18 that fails, and
// 0.9 is above the failing coverage of 0.875. A single change is therefore enough to break it.
Photo flashBanded()
{
    Photo photo = photoWith({}, QStringLiteral("day/IMG_0001.jpg"));
    photo.captured = 700000000.0;
    photo.camera = QStringLiteral("A");
    photo.blocks = uniformBlocks(100, 100, 100);
    photo.technical = TechnicalEvidence {
        .band = ExposureBand { .axis = ExposureBand::Axis::rows,
            .cut = 100,
            .nearStart = false,
            .coverage = 0.9,
            .dark = 17.5,
            .contrast = 50 },
        .flashFired = true,
    };
    return photo;
}

// The partner of `flashBanded`: one second later, same camera, same blocks, open eyes and no band.
// Both builders must stay in step, or the single changes below no longer show one condition each.
Photo cleanFrame()
{
    Photo photo = photoWith({ openFace(0.4, 0.3, 0.2, 0.3) }, QStringLiteral("day/IMG_0002.jpg"));
    photo.captured = 700000001.0;
    photo.camera = QStringLiteral("A");
    photo.blocks = uniformBlocks(100, 100, 100);
    return photo;
}

// The pair is accepted as built, and each later case breaks it in one place. All conditions are
// needed because accepting means giving up one frame in favour of the other.
TEST(FlashReplacement, EveryConditionMustHold)
{
    EXPECT_TRUE(Selection::flashReplacement(flashBanded(), cleanFrame()));
    Photo withoutBand = cleanFrame();
    withoutBand.technical = TechnicalEvidence {};
    EXPECT_TRUE(Selection::flashReplacement(flashBanded(), withoutBand));

    const struct {
        const char *what;
        // A plain function pointer is enough, as the lambdas capture nothing. Both photos are
        // passed because some cases copy from one to the other.
        void (*change)(Photo &banded, Photo &other);
    } breaks[] = {
        { "band not dark enough", [](Photo &p, Photo &) { p.technical->band->dark = 18; } },
        { "band coverage", [](Photo &p, Photo &) { p.technical->band->coverage = 0.875; } },
        { "band contrast", [](Photo &p, Photo &) { p.technical->band->contrast = 49.5; } },
        { "flash not fired", [](Photo &p, Photo &) { p.technical->flashFired = false; } },
        { "no flash state", [](Photo &p, Photo &) { p.technical->flashFired.reset(); } },
        { "no band", [](Photo &p, Photo &) { p.technical->band.reset(); } },
        { "other banded", [](Photo &p, Photo &c) { c.technical = p.technical; } },
        { "other blurred", [](Photo &, Photo &c) { c.sharpness = 2.0; } },
        { "other eye hint", [](Photo &, Photo &c) { c.faces[0].eyeHint = true; } },
        { "other vision failed", [](Photo &, Photo &c) { c.visionFailed = true; } },
        { "colour kind", [](Photo &, Photo &c) { c.monochrome = true; } },
        { "aspect", [](Photo &, Photo &c) { c.height = 1000; } },
        { "three seconds", [](Photo &, Photo &c) { c.captured = 700000003.0; } },
        { "other camera", [](Photo &, Photo &c) { c.camera = QStringLiteral("B"); } },
        { "191 values", [](Photo &, Photo &c) { c.blocks.removeLast(); } },
        { "193 values", [](Photo &, Photo &c) { c.blocks.append(100); } },
        { "no blocks", [](Photo &p, Photo &) { p.blocks.clear(); } },
    };
    for (const auto &b : breaks) {
        // Built anew for each case, so that no earlier break is carried along.
        Photo p = flashBanded();
        Photo c = cleanFrame();
        b.change(p, c);
        EXPECT_FALSE(Selection::flashReplacement(p, c)) << b.what;
    }
}

// Whether the frames still count as copies once block (row, column) of the other frame differs by `d` in red.
bool copiesWith(int cut, bool nearStart, ExposureBand::Axis axis, int row, int column, int d)
{
    // `cut`, `nearStart` and `axis` decide which blocks lie clear of the band and are compared.
    // The grid has 8 x 8 blocks, each 16 units wide on the scale of 128.
    Photo p = flashBanded();
    p.technical->band->cut = cut;
    p.technical->band->nearStart = nearStart;
    p.technical->band->axis = axis;
    Photo c = cleanFrame();
    setCell(c.blocks, row * 8 + column, 100 + d, 100, 100);
    return Selection::flashReplacement(p, c);
}

// Blocks touched by the band, or within 4 units of its edge, are ignored, since the band itself
// makes them differ. In the others a single difference above 51 is enough to refuse.
TEST(FlashReplacement, ComparesOnlyBlocksClearOfTheBand)
{
    using Axis = ExposureBand::Axis;
    // cut 100 before the band: rows 0-4 (row 4 ends at 80 < 96; row 5 ends at 96).
    EXPECT_FALSE(copiesWith(100, false, Axis::rows, 4, 3, 52));
    // One block off by 51 in red moves the mean of 120 values by less than half a point, so only
    // the limit for single blocks can be at work here.
    EXPECT_TRUE(copiesWith(100, false, Axis::rows, 4, 3, 51)); // 51 per block is allowed
    EXPECT_TRUE(copiesWith(100, false, Axis::rows, 5, 3, 200));
    // cut 20 after the band: rows 2-7 (row 2 starts at 32 > 24; row 1 at 16).
    EXPECT_FALSE(copiesWith(20, true, Axis::rows, 2, 3, 52));
    EXPECT_TRUE(copiesWith(20, true, Axis::rows, 1, 3, 200));
    // A vertical band counts columns.
    EXPECT_FALSE(copiesWith(100, false, Axis::columns, 7, 4, 52));
    // Column 5 ends at 96, which isn't below 100 - 4 = 96, so it is ignored even with a difference
    // of 200.
    EXPECT_TRUE(copiesWith(100, false, Axis::columns, 0, 5, 200));
    // At least 72 values: three rows (cut 60) do, two (cut 52) don't.
    EXPECT_TRUE(copiesWith(60, false, Axis::rows, 0, 0, 0));
    // With cut 52 a row has to end below 48. Row 2 ends exactly there and drops out, which leaves
    // 2 x 8 x 3 = 48 values, too few for a comparison even between identical blocks.
    EXPECT_FALSE(copiesWith(52, false, Axis::rows, 0, 0, 0));
}

// A mean of 17 / 3 = 5.67 passes and 18 / 3 = 6 doesn't. Both differences are far below the 51
// allowed for one block, so the mean alone decides.
TEST(FlashReplacement, MeanDifferenceBelowSix)
{
    // Rows 0-4 compared, 120 values; every compared block off by d gives a mean of d / 3.
    for (const auto &[d, copies] : { std::pair { 17, true }, std::pair { 18, false } }) {
        Photo c = cleanFrame();
        for (int cell = 0; cell < 40; ++cell)
            setCell(c.blocks, cell, 100 + d, 100, 100);
        EXPECT_EQ(Selection::flashReplacement(flashBanded(), c), copies) << d;
    }
}

// Two seconds are still close, in either direction. An empty camera name fits any other, since it
// says nothing against a match; two different names don't fit even at the same moment.
TEST(CloseInTime, TwoSecondsOnOneCamera)
{
    const struct {
        double apart;
        const char *cameraA;
        const char *cameraB;
        bool close;
    } cases[] = {
        { 2.0, "A", "A", true },
        { -2.0, "A", "A", true },
        { 2.01, "A", "A", false },
        { 0, "A", "", true },
        { 0, "", "A", true },
        { 0, "A", "B", false },
    };
    for (const auto &c : cases) {
        Photo a = photoWith();
        a.captured = 700000000.0;
        a.camera = QString::fromUtf8(c.cameraA);
        Photo b = photoWith();
        b.captured = 700000000.0 + c.apart;
        b.camera = QString::fromUtf8(c.cameraB);
        EXPECT_EQ(Selection::closeInTime(a, b), c.close) << c.apart << c.cameraA << "|" << c.cameraB;
    }
    // Without a capture time on both sides nothing is close, and two absent times aren't taken as
    // equal.
    Photo a = photoWith();
    a.captured = 700000000.0;
    EXPECT_FALSE(Selection::closeInTime(a, photoWith()));
    EXPECT_FALSE(Selection::closeInTime(photoWith(), photoWith()));
}

// The differences of both axes are added, for position and for size separately: 0.03125 +
// 0.0234375 = 0.0546875 still matches, while 0.03125 + 0.03125 = 0.0625 doesn't.
TEST(MatchingFaceBoxes, ShiftAndSizeBounds)
{
    const Face a = faceAt(0.5, 0.5, 0.2, 0.2);
    EXPECT_TRUE(Selection::matchingFaceBoxes(a, faceAt(0.53125, 0.4765625, 0.2, 0.2))); // shift 0.0546875
    EXPECT_FALSE(Selection::matchingFaceBoxes(a, faceAt(0.53125, 0.46875, 0.2, 0.2))); // shift 0.0625
    EXPECT_TRUE(Selection::matchingFaceBoxes(a, faceAt(0.5, 0.5, 0.23125, 0.2234375))); // size 0.0546875
    // The whole difference lies in the width here, and the sum fails just as it does when it is
    // shared between both axes.
    EXPECT_FALSE(Selection::matchingFaceBoxes(a, faceAt(0.5, 0.5, 0.2625, 0.2))); // size 0.0625
}

} // namespace
