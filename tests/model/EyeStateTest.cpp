/*
 * Pins down how an eye state is derived from one face's measurements, and how the answer changes
 * once the face is placed in a photo. The face-only overload decides from opening, hint,
 * obstruction, yaw and pitch. The overload that takes a photo also weighs the face's width in
 * preview pixels and, when the photo asks for it, a refined verdict stored as text. Each test
 * starts from a measured face and changes just the fields under test, so a failure points to one
 * rule.
 */
#include "model/EyeState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using E = Face::EyeState;

// Yaw, pitch, obstruction and refined verdict stay at their Face defaults; a case that needs one
// of them sets it itself.
Face measured(std::optional<double> openness, bool hint = false)
{
    Face face;
    face.w = 0.2;
    face.h = 0.2;
    face.eyeHint = hint;
    face.eyeOpenness = openness;
    return face;
}

TEST(EyeState, OfAFaceAloneFollowsTheFirstRuleThatApplies)
{
    struct Case {
        const char *name;
        Face face;
        E expected;
    };
    // Takes the face by value, so each change works on a copy and the table can build its faces
    // inline.
    auto with = [](Face face, auto change) {
        change(face);
        return face;
    };
    // Cases sit on both sides of a limit: with the hint, 0.115 is closed and 0.116 is not; without
    // it, 0.17 is open and 0.169 is not. Yaw and pitch are refused with negative values, so a
    // comparison that forgot the sign would fail.
    const Case cases[] = {
        { "hint at 0.115", measured(0.115, true), E::closed },
        { "hint at 0.116", measured(0.116, true), E::unclear },
        { "hint but wide open", measured(0.2, true), E::open },
        { "0.17", measured(0.17), E::open },
        { "0.169", measured(0.169), E::unclear },
        { "narrow without hint", measured(0.05), E::unclear },
        { "no opening", measured(std::nullopt, true), E::unclear },
        { "glare", with(measured(0.3), [](Face &f) { f.eyeObstruction = true; }), E::unclear },
        { "no glare", with(measured(0.3), [](Face &f) { f.eyeObstruction = false; }), E::open },
        { "yaw -0.49", with(measured(0.3), [](Face &f) { f.yaw = -0.49; }), E::unclear },
        { "yaw 0.48", with(measured(0.3), [](Face &f) { f.yaw = 0.48; }), E::open },
        { "yaw 0.48 closed", with(measured(0.1, true), [](Face &f) { f.yaw = 0.48; }), E::closed },
        { "pitch -0.36", with(measured(0.3), [](Face &f) { f.pitch = -0.36; }), E::unclear },
        { "pitch 0.359", with(measured(0.3), [](Face &f) { f.pitch = 0.359; }), E::open },
    };
    for (const Case &c : cases)
        EXPECT_EQ(eyeState(c.face), c.expected) << c.name;
}

Photo photoOf(int width, int height, const Face &face, std::optional<bool> useGroupEyes = std::nullopt)
{
    Photo photo;
    photo.width = width;
    photo.height = height;
    photo.useGroupEyes = useGroupEyes;
    photo.faces = { face };
    return photo;
}

TEST(EyeState, InAPhotoNeedsAFaceAtLeast80PreviewPixelsWide)
{
    struct Case {
        int width, height;
        double w;
        E expected;
    };
    // The expected width is w times the photo's width, times 1280 / long side when the long side
    // exceeds 1280. For 4000x6000 and w 0.1 that is 400 * 1280 / 6000 = 85.3, just above the limit
    // of 80.
    const Case cases[] = {
        { 6000, 4000, 0.02, E::unclear }, // 25.6 preview pixels
        { 1000, 800, 0.1, E::open }, // 100: a small photo is not scaled up
        { 1280, 960, 0.0625, E::open }, // exactly 80
        { 1280, 960, 0.0624, E::unclear },
        { 4000, 6000, 0.1, E::open }, // upright: the long side is the height, 85.3 pixels
        { 4000, 6000, 0.09, E::unclear }, // 76.8
        { 0, 0, 0.5, E::unclear }, // no pixel size
    };
    for (const Case &c : cases) {
        // An opening of 0.3 is open for the face alone, so an unclear result here comes from the
        // width.
        Face face = measured(0.3);
        face.w = c.w;
        EXPECT_EQ(eyeState(face, photoOf(c.width, c.height, face)), c.expected)
            << c.width << "x" << c.height << " w " << c.w;
    }
}

TEST(EyeState, PreviewFaceWidthScalesOnlyLargePhotosDown)
{
    Face face = measured(0.3);
    face.w = 0.02;
    EXPECT_DOUBLE_EQ(previewFaceWidth(face, photoOf(6000, 4000, face)), 25.6);
    face.w = 0.1;
    EXPECT_DOUBLE_EQ(previewFaceWidth(face, photoOf(1000, 800, face)), 100.0);
    // A photo without a pixel size must give width 0, not the result of a division by zero.
    EXPECT_DOUBLE_EQ(previewFaceWidth(face, photoOf(0, 0, face)), 0.0);
}

TEST(EyeState, InAPhotoPrefersAKnownRefinedVerdictOnlyWhenThePhotoUsesIt)
{
    // At 6000x4000 this face is 12.8 preview pixels wide and reads as unclear by measurement,
    // while the big one is 384 wide and reads as open. The expected values therefore show which
    // path gave the answer.
    Face tinyOpen = measured(0.3);
    tinyOpen.w = 0.01;
    Face bigOpen = measured(0.3);
    bigOpen.w = 0.3;
    auto refined = [](Face face, const char *text) {
        face.refinedEye = QString::fromUtf8(text);
        return face;
    };

    EXPECT_EQ(eyeState(refined(bigOpen, "疑似闭眼"), photoOf(6000, 4000, bigOpen, true)), E::closed);
    // Refined verdicts come from a high-resolution re-check, so the preview width no longer matters.
    EXPECT_EQ(eyeState(refined(tinyOpen, "可见睁眼"), photoOf(6000, 4000, tinyOpen, true)), E::open);
    // "Cannot tell" is a known verdict too: it overrides the open measurement instead of falling
    // back to it.
    EXPECT_EQ(eyeState(refined(bigOpen, "看不清"), photoOf(6000, 4000, bigOpen, true)), E::unclear);

    EXPECT_EQ(eyeState(refined(bigOpen, "疑似闭眼"), photoOf(6000, 4000, bigOpen, false)), E::open);
    EXPECT_EQ(eyeState(refined(bigOpen, "疑似闭眼"), photoOf(6000, 4000, bigOpen)), E::open);
    // Only the exact verdict texts count. Anything else is ignored without an error and the
    // measurement decides: open for the big face, unclear for the tiny one.
    EXPECT_EQ(eyeState(refined(bigOpen, "闭眼"), photoOf(6000, 4000, bigOpen, true)), E::open);
    EXPECT_EQ(eyeState(refined(tinyOpen, "closed"), photoOf(6000, 4000, tinyOpen, true)), E::unclear);
}

} // namespace
