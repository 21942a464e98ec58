/*
 * Pins down the limits of two pairwise tests: similar(), which judges whether a candidate repeats
 * a member under the rules of a kind of shoot, and the stricter matchesImmediateBurst(), for
 * frames of one rapid burst. Each table starts from two matching frames, lets a row's change alter
 * one or both, and compares the answer with the row's flag. Many neighbouring rows sit just inside
 * and just outside a limit. The end of the second test ties the functions together: for a wedding,
 * a burst match lets similar() accept a pair whose face counts differ.
 */
#include "selection/Similar.h"
#include "selection/MatchesImmediateBurst.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Alters the block values only. The fingerprint stays, so a row can test the grey difference (r)
// apart from the fingerprint distance (fp).
void setGrey(Photo &photo, int grey)
{
    photo.blocks = uniformBlocks(grey, grey, grey);
}

// Sets the lowest count bits: bits(3) is 8 - 1 = 7, or 111 in binary. Against a value of zero,
// exactly count bits then differ. count must stay below 64, because shifting a quint64 by its full
// width is undefined.
quint64 bits(int count)
{
    return (quint64(1) << count) - 1;
}

using Change = std::function<void(Photo &a, Photo &b)>;

TEST(Similar, SamePictureByKindOfShoot)
{
    const ShootingType general = ShootingType::general;
    const ShootingType commerce = ShootingType::commerce;
    const ShootingType wedding = ShootingType::wedding;
    const ShootingType animal = ShootingType::animal;
    // Appends one face per x, all at the same y and of the same size, so the rows differ only in
    // how many faces there are and where they sit across the frame.
    const auto faces = [](Photo &p, QList<double> xs) {
        for (const double x : xs)
            p.faces.append(faceAt(x, 0.5, 0.125, 0.2));
    };
    const auto animalOf
        = [](Photo &p, double w, double h) { p.animals = QList<AnimalSubject> { { .w = w, .h = h } }; };
    // a: day/a.jpg at 0 s, b: day/b.jpg at 1 s, both grey 100 with equal fingerprints.
    const struct {
        const char *what;
        ShootingType type;
        // Gets both frames, since the reason to refuse a pair may lie in a, in b or in the two
        // together.
        Change change;
        bool similar;
    } cases[] = {
        { "identical frames 1 s apart", general, [](Photo &, Photo &) {}, true },
        { "a read error", general, [](Photo &a, Photo &) { a.error = QStringLiteral("无法读取"); }, false },
        { "a nearly blank candidate", general,
            [](Photo &, Photo &b) {
                // Fingerprint and grey still equal those of a, so the pair would pass on its look;
                // it fails because b holds hardly any picture.
                b.clipped = 0.999;
                b.sharpness = 0.3;
            },
            false },
        { "aspects 0.075 apart", general,
            [](Photo &a, Photo &b) {
                // a is square, so its aspect is 1, and b has 4300 / 4000 = 1.075.
                a.width = a.height = b.height = 4000;
                b.width = 4300;
            },
            true },
        { "aspects 0.08 apart", general,
            [](Photo &a, Photo &b) {
                // 4320 / 4000 = 1.08 against 1, just past the limit.
                a.width = a.height = b.height = 4000;
                b.width = 4320;
            },
            false },
        { "7 s apart", general, [](Photo &, Photo &b) { b.captured = 7.0; }, true },
        { "7.5 s apart", general, [](Photo &, Photo &b) { b.captured = 7.5; }, false },
        { "undated", general, [](Photo &, Photo &b) { b.captured.reset(); }, false },
        { "other cameras", general, [](Photo &, Photo &b) { b.camera = QStringLiteral("Z 8 2"); }, false },
        { "one camera unnamed", general, [](Photo &, Photo &b) { b.camera.clear(); }, true },
        { "fp 10, r 17", general,
            [](Photo &, Photo &b) {
                // Ten bits and a grey step of 117 - 100 = 17 are the largest whole values that
                // pass. Trying them together shows that one does not use up the allowance of the
                // other; the next two rows go one further on each alone.
                b.fingerprint = bits(10);
                setGrey(b, 117);
            },
            true },
        { "fp 11", general, [](Photo &, Photo &b) { b.fingerprint = bits(11); }, false },
        { "r 18", general, [](Photo &, Photo &b) { setGrey(b, 118); }, false },
        { "commerce: fp 8, r 13", commerce,
            [](Photo &, Photo &b) {
                // Commerce is stricter: 8 bits and a step of 13 are the most it takes, against 10
                // and 17 for a general shoot.
                b.fingerprint = bits(8);
                setGrey(b, 113);
            },
            true },
        { "commerce: fp 9", commerce, [](Photo &, Photo &b) { b.fingerprint = bits(9); }, false },
        { "commerce: r 14", commerce, [](Photo &, Photo &b) { setGrey(b, 114); }, false },
        { "commerce: another folder", commerce,
            [](Photo &, Photo &b) { b.path = QStringLiteral("sku/b.jpg"); }, false },
        { "general: another folder", general, [](Photo &, Photo &b) { b.path = QStringLiteral("sku/b.jpg"); },
            true },
        { "portrait: another folder", ShootingType::portrait,
            [](Photo &, Photo &b) { b.path = QStringLiteral("sku/b.jpg"); }, false },
        { "wedding: other moments", wedding,
            [](Photo &a, Photo &b) {
                // Both frames have a named moment and share none, which rules the pair out. With
                // only one named, as in the next row, nothing contradicts the match.
                a.topics = QList<Topic> { Topic::vows };
                b.topics = QList<Topic> { Topic::rings };
            },
            false },
        { "wedding: one moment named", wedding,
            [](Photo &a, Photo &) { a.topics = QList<Topic> { Topic::vows }; }, true },
        { "one face more", general,
            [&](Photo &a, Photo &b) {
                faces(a, { 0.25 });
                faces(b, { 0.25, 0.75 });
            },
            false },
        { "a face 0.109375 across", general,
            [&](Photo &a, Photo &b) {
                // 0.359375 - 0.25 = 0.109375. These fractions are sums of powers of two, so the
                // differences near the limit are exact and rounding can't flip a row.
                faces(a, { 0.25 });
                faces(b, { 0.359375 });
            },
            true },
        { "a face 0.125 across", general,
            [&](Photo &a, Photo &b) {
                faces(a, { 0.25 });
                faces(b, { 0.375 });
            },
            false },
        { "a face 0.0625 wider", general,
            [&](Photo &a, Photo &b) {
                faces(a, { 0.25 });
                faces(b, { 0.25 });
                // The width grows from 0.125 to 0.1875 while the position stays, so the size is
                // tested on its own.
                b.faces[0].w += 0.0625;
            },
            true },
        { "a face 0.078125 wider", general,
            [&](Photo &a, Photo &b) {
                faces(a, { 0.25 });
                faces(b, { 0.25 });
                b.faces[0].w += 0.078125;
            },
            false },
        // Only the member's faces are looked for in the candidate.
        { "the member's faces all found", general,
            [&](Photo &a, Photo &b) {
                // Both faces of a lie within 0.05 of b's face at 0.2 and may share it as their
                // match. b's face at 0.8 has no partner, which does not count against the pair.
                faces(a, { 0.2, 0.25 });
                faces(b, { 0.2, 0.8 });
            },
            true },
        { "a face of the member missing", general,
            [&](Photo &a, Photo &b) {
                // The same positions the other way round: a's face at 0.8 is 0.55 from the nearest
                // one in b. The answer thus depends on which frame is passed first, so a caller
                // can't swap the arguments.
                faces(a, { 0.2, 0.8 });
                faces(b, { 0.2, 0.25 });
            },
            false },
        { "black-and-white version, undated, fp 3, luma 5", general,
            [](Photo &a, Photo &b) {
                // Undated frames otherwise fail, as a row above shows. A black-and-white version
                // of a colour frame is the exception, but at tighter limits: here 3 bits and a
                // step of 5 pass.
                a.captured.reset();
                b.captured.reset();
                b.monochrome = true;
                b.fingerprint = bits(3);
                setGrey(b, 105);
            },
            true },
        { "black-and-white version, undated, luma 8", general,
            [](Photo &a, Photo &b) {
                a.captured.reset();
                b.captured.reset();
                b.monochrome = true;
                setGrey(b, 108);
            },
            false },
        { "black-and-white version, undated, fp 5", general,
            [](Photo &a, Photo &b) {
                // Five bits are well within the usual 10 but too many for undated frames.
                a.captured.reset();
                b.captured.reset();
                b.monochrome = true;
                b.fingerprint = bits(5);
            },
            false },
        { "black-and-white version 1 s apart, fp 5", general,
            [](Photo &, Photo &b) {
                // Both capture times are known here, so the pair can pass by the usual limit of 10
                // bits and the same 5 bits do no harm.
                b.monochrome = true;
                b.fingerprint = bits(5);
            },
            true },
        { "animal: shape and size kept", animal,
            [&](Photo &a, Photo &b) {
                // Width over height goes from 1 to 0.8, and the area from 0.16 to 0.20, where 0.04
                // / 0.20 = 0.2. Both changes are taken relative to the larger value.
                animalOf(a, 0.4, 0.4);
                animalOf(b, 0.4, 0.5); // shape change 0.2, area change 0.2
            },
            true },
        { "animal: another shape", animal,
            [&](Photo &a, Photo &b) {
                // Width over height drops from 1 to about 0.67, a change of a third.
                animalOf(a, 0.4, 0.4);
                animalOf(b, 0.4, 0.6);
            },
            false },
        { "animal: another size", animal,
            [&](Photo &a, Photo &b) {
                // The shape stays square, but the area grows from 0.16 to 0.25, a change of 0.09 /
                // 0.25 = 0.36.
                animalOf(a, 0.4, 0.4);
                animalOf(b, 0.5, 0.5);
            },
            false },
        { "animal: one frame without an animal", animal, [&](Photo &a, Photo &) { animalOf(a, 0.4, 0.4); },
            true },
        { "general: animals aren't compared", general,
            [&](Photo &a, Photo &b) {
                // The same boxes that an animal shoot refuses as another size make no difference
                // here.
                animalOf(a, 0.4, 0.4);
                animalOf(b, 0.5, 0.5);
            },
            true },
    };
    for (const auto &c : cases) {
        // Each row gets fresh frames, because its change writes into them and would otherwise
        // carry over to the next row.
        Photo a = greyFrame(QStringLiteral("day/a.jpg"), 0);
        Photo b = greyFrame(QStringLiteral("day/b.jpg"), 1);
        c.change(a, b);
        EXPECT_EQ(Selection::similar(a, b, c.type), c.similar) << c.what;
    }
}

// The rows put the limits at 0.5 s, 10 fingerprint bits, a grey step of 4, 18 for a single block
// value, 0.5 for the turn of the head and 22 bits of appearance. Missing data counts against the
// pair: no time, no camera name, no faces or, for a large face, no appearance hash. A face without
// a partner is tolerated at 70 px but not at 90 px, in either frame.
TEST(MatchesImmediateBurst, StrictTestOfOneRapidBurst)
{
    // a: day/a.jpg at 100 s, b: day/b.jpg at 100.5 s, each one person 200 px wide, grey 100.
    const struct {
        const char *what;
        Change change;
        bool burst;
    } cases[] = {
        { "0.5 s apart", [](Photo &, Photo &) {}, true },
        { "0.625 s apart", [](Photo &, Photo &b) { b.captured = 100.625; }, false },
        { "undated", [](Photo &, Photo &b) { b.captured.reset(); }, false },
        { "cameras unnamed", [](Photo &a, Photo &b) { a.camera = b.camera = QString(); }, false },
        { "other cameras", [](Photo &, Photo &b) { b.camera = QStringLiteral("Z 8 2"); }, false },
        { "another pixel size", [](Photo &, Photo &b) { b.width = 5990; }, false },
        { "black and white", [](Photo &, Photo &b) { b.monochrome = true; }, false },
        { "another folder", [](Photo &, Photo &b) { b.path = QStringLiteral("night/b.jpg"); }, false },
        { "no faces", [](Photo &a, Photo &b) { a.faces.clear(), b.faces.clear(); }, false },
        { "191 block values", [](Photo &a, Photo &b) { a.blocks.removeLast(), b.blocks.removeLast(); },
            false },
        { "fp 10", [](Photo &, Photo &b) { b.fingerprint = bits(10); }, true },
        { "fp 11", [](Photo &, Photo &b) { b.fingerprint = bits(11); }, false },
        { "r 4", [](Photo &, Photo &b) { setGrey(b, 104); }, true },
        { "r 5", [](Photo &, Photo &b) { setGrey(b, 105); }, false },
        { "one value 18 apart", [](Photo &, Photo &b) { b.blocks[7] += 18; }, true },
        { "one value 19 apart", [](Photo &, Photo &b) { b.blocks[7] += 19; }, false },
        { "other confirmed moments",
            [](Photo &a, Photo &b) {
                // The frames share the vows, which is not enough here: the confirmed moments must
                // agree, not merely overlap.
                a.topics = QList<Topic> { Topic::vows };
                b.topics = QList<Topic> { Topic::vows, Topic::rings };
            },
            false },
        { "an unpartnered 70 px face in b", [](Photo &, Photo &b) { b.faces.append(edgeFace(70)); }, true },
        { "an unpartnered 90 px face in b", [](Photo &, Photo &b) { b.faces.append(edgeFace(90)); }, false },
        { "an unpartnered 70 px face in a", [](Photo &a, Photo &) { a.faces.append(edgeFace(70)); }, true },
        { "an unpartnered 90 px face in a", [](Photo &a, Photo &) { a.faces.append(edgeFace(90)); }, false },
        { "two faces of b in the person's place",
            [](Photo &, Photo &b) {
                // The copy is shifted by only 0.01, so two faces of b fit the one person in a and
                // the partner is ambiguous. Such a pair is refused.
                b.faces.append(b.faces[0]);
                b.faces[1].x += 0.01;
            },
            false },
        { "head turned 0.5 apart", [](Photo &, Photo &b) { b.faces[0].yaw = 0.5; }, true },
        { "head turned 0.53125 apart", [](Photo &a, Photo &) { a.faces[0].yaw = -0.53125; }, false },
        { "appearance 22 bits apart", [](Photo &, Photo &b) { b.faces[0].appearance = bits(22); }, true },
        { "appearance 23 bits apart", [](Photo &, Photo &b) { b.faces[0].appearance = bits(23); }, false },
        { "no appearance hash", [](Photo &, Photo &b) { b.faces[0].appearance.reset(); }, false },
        { "small faces need no hash",
            [](Photo &a, Photo &b) { a.faces[0] = b.faces[0] = faceAt(0.4, 0.4, 70 / 1280.0, 0.1); }, true },
        { "small faces apart: nothing paired",
            [](Photo &a, Photo &b) {
                // Each 70 px face is small enough to be tolerated without a partner, but at 0.1
                // and 0.8 the two can't be partners of each other. A burst needs at least one pair
                // of faces, so tolerance alone does not carry it.
                a.faces[0] = faceAt(0.1, 0.4, 70 / 1280.0, 0.1);
                b.faces[0] = faceAt(0.8, 0.4, 70 / 1280.0, 0.1);
            },
            false },
    };
    for (const auto &c : cases) {
        Photo a = burstFrame(QStringLiteral("day/a.jpg"), 100);
        Photo b = burstFrame(QStringLiteral("day/b.jpg"), 100.5);
        c.change(a, b);
        EXPECT_EQ(Selection::matchesImmediateBurst(a, b), c.burst) << c.what;
    }

    // Through the wedding's similar-frame test, a burst passes where the faces differ in number.
    Photo a = burstFrame(QStringLiteral("day/a.jpg"), 100);
    Photo b = burstFrame(QStringLiteral("day/b.jpg"), 100.5);
    // b now has two faces against one in a. The extra one is small enough for the burst test, so a
    // wedding accepts the pair, while for weddingPortrait the differing count still refuses it.
    b.faces.append(edgeFace(70));
    EXPECT_TRUE(Selection::similar(a, b, ShootingType::wedding));
    EXPECT_FALSE(Selection::similar(a, b, ShootingType::weddingPortrait));
}

} // namespace
