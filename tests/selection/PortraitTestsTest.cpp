#include "selection/PortraitTests.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Photo withBlocks(QList<int> blocks)
{
    Photo photo = photoWith();
    photo.blocks = std::move(blocks);
    return photo;
}

TEST(ColorDistance, MeasuresAGlobalShift)
{
    const QList<int> grey = uniformBlocks(100, 100, 100);
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks(grey), withBlocks(grey)), 0.0);
    EXPECT_EQ(
        SceneSelection::colorDistance(withBlocks(grey), withBlocks(uniformBlocks(110, 110, 110))), 10.0);
    EXPECT_EQ(
        SceneSelection::colorDistance(withBlocks(uniformBlocks(110, 110, 110)), withBlocks(grey)), 10.0);

    // Half the cells 10 redder, half 10 less red: the shifts cancel.
    QList<int> mixed = grey;
    for (int cell = 0; cell < 64; ++cell)
        mixed[cell * 3] += cell < 32 ? 10 : -10;
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks(grey), withBlocks(mixed)), 0.0);

    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks({}), withBlocks(grey)), infinity);
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks({}), withBlocks({})), infinity);
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks(grey.mid(0, 191)), withBlocks(grey)), infinity);
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks(grey), withBlocks(grey.mid(0, 191))), infinity);
    // A list cut inside a cell is summed as far as it goes, never past its end.
    QList<int> cut = grey.mid(0, 190);
    cut[189] += 38;
    EXPECT_EQ(SceneSelection::colorDistance(withBlocks(cut), withBlocks(grey.mid(0, 190))), 38.0 / 190);
}

// A 1280 x 960 photo of one face, blocks of one grey.
Photo single(double h, int grey = 100)
{
    Photo photo = photoWith({ openFace(0.4, 0.3, 0.2, h) });
    photo.blocks = uniformBlocks(grey, grey, grey);
    return photo;
}

TEST(DistinctPortrait, FramingExpressionSizeAndTurn)
{
    Photo upright = single(0.3);
    upright.width = 960;
    upright.height = 1280;
    EXPECT_TRUE(SceneSelection::distinctPortrait(single(0.3), upright)); // another frame direction, at once

    const struct {
        const char *what;
        double heightA, heightB;
        int greyB; // resemblance = greyB - 100
        bool lastValueOneLower; // takes 1 / 192 off the resemblance
        std::optional<double> yawA;
        bool distinct;
    } cases[] = {
        { "size change, r 8", 0.30, 0.39, 108, false, {}, true },
        { "size change, r just below 8", 0.30, 0.39, 108, true, {}, false },
        { "smaller size change", 0.30, 0.38, 120, false, {}, false },
        { "head turn 0.57", 0.30, 0.30, 108, false, 0.57, true },
        { "head turn 0.56", 0.30, 0.30, 108, false, 0.56, false },
        { "nothing changed", 0.30, 0.30, 150, false, {}, false },
    };
    for (const auto &c : cases) {
        Photo a = single(c.heightA);
        a.faces[0].yaw = c.yawA;
        Photo b = single(c.heightB, c.greyB);
        if (c.lastValueOneLower)
            b.blocks.last() -= 1;
        EXPECT_EQ(SceneSelection::distinctPortrait(a, b), c.distinct) << c.what;
    }

    // A new expression on paired subjects; an absent opening says nothing.
    Photo a = single(0.3);
    Photo b = single(0.3);
    a.faces[0].mouthOpening = 0.10;
    b.faces[0].mouthOpening = 0.23;
    EXPECT_TRUE(SceneSelection::distinctPortrait(a, b));
    b.faces[0].mouthOpening.reset();
    EXPECT_FALSE(SceneSelection::distinctPortrait(a, b));

    EXPECT_FALSE(SceneSelection::distinctPortrait(photoWith(), single(0.3)));
    EXPECT_FALSE(SceneSelection::distinctPortrait(single(0.3), photoWith({ faceAt(0.4, 0.3, 0.02, 0.02) })));
}

// A formal group of `count` subjects in a row, each face carrying hash `hashes` (or none), blocks of one
// grey.
Photo group(
    int count, int grey = 100, std::optional<quint64> hash = 0, int height = 960, double faceHeight = 0.2)
{
    QList<Face> faces;
    for (int i = 0; i < count; ++i) {
        Face face = openFace(0.02 + 0.16 * i, 0.4, 0.1, faceHeight);
        face.appearance = hash;
        faces.append(face);
    }
    Photo photo = photoWith(faces);
    photo.height = height;
    photo.blocks = uniformBlocks(grey, grey, grey);
    return photo;
}

TEST(DistinctPortrait, FormalGroupsNeedSizeAndColour)
{
    EXPECT_TRUE(SceneSelection::distinctPortrait(group(3, 100, 0, 960, 0.25), group(3, 118, 0, 960, 0.325)));
    EXPECT_FALSE(SceneSelection::distinctPortrait(group(3, 100, 0, 960, 0.25), group(3, 117, 0, 960, 0.325)));
    // A head turn alone never sets groups apart.
    Photo turned = group(3, 100);
    turned.faces[0].yaw = 0.6;
    EXPECT_FALSE(SceneSelection::distinctPortrait(turned, group(3, 130)));
}

TEST(PortraitMatch, SinglePortraits)
{
    // fp: the number of differing fingerprint bits; r: the resemblance.
    const struct {
        const char *what;
        double seconds;
        int fp;
        int greyB;
        double heightB;
        double xB;
        std::optional<double> yawB;
        bool match;
    } cases[] = {
        { "identical, 32 s", 32, 0, 100, 0.25, 0.4, {}, true },
        { "identical, 33 s", 33, 0, 100, 0.25, 0.4, {}, false },
        { "negative time passes", -100, 0, 100, 0.25, 0.4, {}, true },
        { "2 s, fp 30, r 7", 2, 30, 107, 0.25, 0.4, {}, true },
        { "3 s, fp 30, r 7", 3, 30, 107, 0.25, 0.4, {}, false },
        { "2 s, fp 30, r 8", 2, 30, 108, 0.25, 0.4, {}, false },
        { "fp 24, r 10", 20, 24, 110, 0.25, 0.4, {}, true },
        { "r 11", 20, 0, 111, 0.25, 0.4, {}, false },
        { "size ratio 1.24", 5, 0, 100, 0.31, 0.4, {}, true },
        { "size ratio 1.25", 5, 0, 100, 0.3125, 0.4, {}, false },
        { "moved 0.0625 across", 5, 0, 100, 0.25, 0.4625, {}, true },
        { "moved 0.09375 across", 5, 0, 100, 0.25, 0.49375, {}, false },
        { "turned 0.41", 5, 0, 100, 0.25, 0.4, 0.41, true },
        { "turned 0.42", 5, 0, 100, 0.25, 0.4, -0.42, false },
    };
    for (const auto &c : cases) {
        Photo a = photoWith({ openFace(0.4, 0.3, 0.2, 0.25) });
        a.blocks = uniformBlocks(100, 100, 100);
        Photo b = photoWith({ openFace(c.xB, 0.3, 0.2, c.heightB) });
        b.faces[0].yaw = c.yawB;
        b.blocks = uniformBlocks(c.greyB, c.greyB, c.greyB);
        b.fingerprint = c.fp == 0 ? 0 : (quint64(1) << c.fp) - 1;
        EXPECT_EQ(SceneSelection::portraitMatch(a, b, c.seconds), c.match) << c.what;
    }
}

TEST(PortraitMatch, UnmatchablePairs)
{
    const Photo a = single(0.25);
    ASSERT_TRUE(SceneSelection::portraitMatch(a, a, 1));

    Photo mono = a;
    mono.monochrome = true;
    EXPECT_FALSE(SceneSelection::portraitMatch(a, mono, 1));
    EXPECT_TRUE(SceneSelection::portraitMatch(mono, mono, 1));
    Photo failed = a;
    failed.error = QStringLiteral("无法读取");
    EXPECT_FALSE(SceneSelection::portraitMatch(failed, a, 1));
    Photo blank = a;
    blank.clipped = 0.999;
    blank.sharpness = 0.3;
    EXPECT_FALSE(SceneSelection::portraitMatch(a, blank, 1));
    Photo wider = a;
    wider.height = 880; // aspect 1.4545 against 1.3333
    EXPECT_FALSE(SceneSelection::portraitMatch(a, wider, 1));
    Photo noBlocks = a;
    noBlocks.blocks.clear();
    EXPECT_FALSE(SceneSelection::portraitMatch(noBlocks, noBlocks, 1));

    // A small background face takes a single portrait out of the single-portrait case.
    Photo background = a;
    background.faces.append(faceAt(0.8, 0.6, 0.02, 0.03));
    EXPECT_FALSE(SceneSelection::portraitMatch(a, background, 1));
    EXPECT_FALSE(SceneSelection::portraitMatch(background, background, 1));
    // A single portrait against a group, and faceless frames.
    EXPECT_FALSE(SceneSelection::portraitMatch(a, group(3), 1));
    EXPECT_FALSE(SceneSelection::portraitMatch(photoWith(), photoWith(), 1));
}

TEST(PortraitMatch, FormalGroupsSameFraming)
{
    EXPECT_TRUE(SceneSelection::portraitMatch(group(5), group(5), 200));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(5), group(6), 1));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(5), group(5), 241));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(5), group(5, 124), 1)); // r 24

    // r 20 at 100 s is not loose: hashes within 25 bits (38 with a head turn), none missing.
    const quint64 bits25 = (quint64(1) << 25) - 1;
    const quint64 bits26 = (quint64(1) << 26) - 1;
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), group(4, 120, bits25), 100));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 120, bits26), 100));
    Photo turned = group(4, 120, bits26);
    for (Face &face : turned.faces)
        face.yaw = 0.46;
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), turned, 100));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 120, std::nullopt), 100));
    // r 19 within 115 s is loose: a missing hash passes and 38 bits are allowed.
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), group(4, 119, std::nullopt), 115));
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), group(4, 119, bits26), 100));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 119, std::nullopt), 116));

    // The frames must still look alike at the end: r below 16 or fingerprints within 43 bits.
    Photo far = group(4, 119);
    far.fingerprint = (quint64(1) << 44) - 1;
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), far, 100));
    far.fingerprint = (quint64(1) << 43) - 1;
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), far, 100));
    Photo near = group(4, 115);
    near.fingerprint = ~quint64(0);
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), near, 100));

    // A face moved 0.125 up, or grown 1.7 times: another line-up.
    Photo moved = group(4);
    moved.faces[1].y += 0.125;
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), moved, 10));
    moved.faces[1].y -= 0.0625;
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), moved, 10));
    Photo grown = group(4);
    grown.faces[1].h = 0.34;
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), grown, 10));
}

TEST(PortraitMatch, FormalGroupsNewFraming)
{
    // 1280 x 720 against 1280 x 960: the aspect changed by 0.44.
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), group(4, 100, 0, 720), 95));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 100, 0, 720), 100));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 112, 0, 720), 10)); // colour shift 12
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), group(4, 111, 0, 720), 10));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 100, std::nullopt, 720), 10));
    EXPECT_FALSE(SceneSelection::portraitMatch(group(4), group(4, 100, (quint64(1) << 26) - 1, 720), 10));
    // Faces 2.3 times as tall are another line-up; the horizontal place isn't compared.
    EXPECT_FALSE(
        SceneSelection::portraitMatch(group(4, 100, 0, 960, 0.125), group(4, 100, 0, 720, 0.2875), 10));
    Photo shifted = group(4, 100, 0, 720);
    for (Face &face : shifted.faces)
        face.x += 0.05;
    EXPECT_TRUE(SceneSelection::portraitMatch(group(4), shifted, 10));
}

} // namespace
