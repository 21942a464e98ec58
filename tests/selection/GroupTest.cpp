/*
 * Checks how Selection::group divides a list of photos into PhotoGroups. Small builders take
 * fixture frames and alter a few traits, such as time, grey level, faces, topics or the error
 * text, and a table pairs each photo list and ShootingType with the groups expected for it.
 * members() reduces the result to lists of photo paths, because the second test requires group ids
 * to differ from call to call. The order of the groups, and of the photos inside them, counts in
 * the comparison.
 */
#include "selection/Group.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// A formal group portrait: four people in a row, faces of one appearance hash, blocks of one grey.
Photo lineUp(const QString &path, double time, int grey = 100)
{
    Photo photo = greyFrame(path, time, grey);
    for (int i = 0; i < 4; ++i) {
        // The faces start at 0.1, 0.3, 0.5 and 0.7 and are otherwise alike, so two line-ups differ
        // just in path, time and grey.
        Face face = openFace(0.1 + 0.2 * i, 0.4, 0.1, 0.2);
        face.appearance = 0;
        photo.faces.append(face);
    }
    return photo;
}

// Replaces the whole topic list of a copy. Vows at 0 s and rings at 1 s split at a wedding, while
// a general shoot keeps the same two frames together.
Photo tagged(Photo photo, QList<Topic> topics)
{
    photo.topics = std::move(topics);
    return photo;
}

// A black-and-white version of a frame, `bits` of its fingerprint changed, its luma `shift` brighter.
Photo monochromeVersion(const Photo &colour, const QString &path, int bits, int shift)
{
    // The first block value stands for the whole picture, so `colour` must be a uniform grey
    // frame. The capture time is taken over too: a version of an undated frame is undated.
    Photo photo = greyFrame(path, colour.captured, colour.blocks.front() + shift);
    photo.monochrome = true;
    // Flips the lowest `bits` bits: 3 gives the mask 0b111, a distance of exactly 3 from the
    // colour frame's fingerprint.
    photo.fingerprint = colour.fingerprint ^ ((quint64(1) << bits) - 1);
    return photo;
}

// A burst frame with a face of `pixels` at the edge.
Photo withEdgeFace(Photo photo, int pixels)
{
    // The face is added to those the frame already has. At a wedding, 70 px still lets frames 0.25
    // s apart join, and 90 px splits them.
    photo.faces.append(edgeFace(pixels));
    return photo;
}

// Everything but the error stays as in the readable frame, so a split from a neighbour 1 s away
// comes from the error.
Photo broken(Photo photo)
{
    photo.error = QStringLiteral("无法读取原图");
    return photo;
}

// Fingerprint and blocks are left alone, so a split from a similar frame comes from the clipping
// and sharpness, not from a different picture.
Photo blank(Photo photo)
{
    photo.clipped = 0.999;
    photo.sharpness = 0.3;
    return photo;
}

Photo changed(Photo photo, int fingerprintBits, int grey)
{
    // Overwrites the fingerprint instead of flipping bits in it: 10 gives 1023, which is 10 bits
    // away from a fingerprint of 0.
    photo.fingerprint = (quint64(1) << fingerprintBits) - 1;
    photo.blocks = uniformBlocks(grey, grey, grey);
    return photo;
}

// Keeps both orders as returned, so a test using it also fails when the right photos come in the
// wrong sequence.
QList<QList<QString>> members(const QList<PhotoGroup> &groups)
{
    QList<QList<QString>> ids;
    for (const PhotoGroup &group : groups)
        ids.append(group.photos);
    return ids;
}

TEST(Group, JoinsFramesOfOnePicture)
{
    const ShootingType general = ShootingType::general;
    const ShootingType wedding = ShootingType::wedding;
    // The four paths share one folder, since frames in different folders stay apart even when
    // identical. In most rows x is the odd frame that comes between the others.
    const QString a = QStringLiteral("day/a.jpg");
    const QString b = QStringLiteral("day/b.jpg");
    const QString c = QStringLiteral("day/c.jpg");
    const QString x = QStringLiteral("day/x.jpg");
    const Photo colour = greyFrame(a, std::nullopt);
    // A burst frame has to fit both the first and the last frame of its group. At 0, 5 and 10 s
    // the third is 5 s from the last but 10 s from the first, so it starts a new group. With greys
    // 110 and then 90, the third frame is 20 away from the last and is split off as well.
    const struct {
        const char *what;
        // Several rows repeat the same frames under another type, so the differing result is due
        // to the type's own rules and not to the pictures.
        ShootingType type;
        // Given in input order, which need not be capture order. One row lists IMG_2 first without
        // a time and expects it last: dated frames lead, numbers in names compare as numbers (9
        // before 10), and undated frames follow.
        QList<Photo> photos;
        // Groups stand in the order they were opened. A line-up can rejoin an earlier group after
        // x, so { a, b } precedes { x } although b was taken later. Its colour is also held
        // against the first frame: grey 125 against 100 joins through a last frame of 115, and 127
        // does not.
        QList<QList<QString>> groups;
    } cases[] = {
        { "no photos", general, {}, {} },
        { "one photo", general, { greyFrame(a, 0) }, { { a } } },
        { "a burst within 7 s of its first frame", general,
            { greyFrame(a, 0), greyFrame(b, 3), greyFrame(c, 7) }, { { a, b, c } } },
        { "frames 7.5 s apart", general, { greyFrame(a, 0), greyFrame(b, 7.5) }, { { a }, { b } } },
        { "the burst is also compared with its first frame", general,
            { greyFrame(a, 0), greyFrame(b, 5), greyFrame(c, 10) }, { { a, b }, { c } } },
        { "and with its last frame", general, { greyFrame(a, 0), greyFrame(b, 3, 110), greyFrame(c, 5, 90) },
            { { a, b }, { c } } },
        { "capture order: by time, then by file name", general,
            { greyFrame(QStringLiteral("day/IMG_2.jpg"), std::nullopt),
                greyFrame(QStringLiteral("day/IMG_10.jpg"), 0), greyFrame(QStringLiteral("day/IMG_9.jpg"), 0),
                greyFrame(QStringLiteral("day/IMG_1.jpg"), std::nullopt),
                greyFrame(QStringLiteral("day/IMG_20.jpg"), -5) },
            { { QStringLiteral("day/IMG_20.jpg"), QStringLiteral("day/IMG_9.jpg"),
                  QStringLiteral("day/IMG_10.jpg") },
                { QStringLiteral("day/IMG_1.jpg") }, { QStringLiteral("day/IMG_2.jpg") } } },
        { "identical frames in other folders", general,
            { greyFrame(a, 0), greyFrame(QStringLiteral("night/b.jpg"), 0) },
            { { a }, { QStringLiteral("night/b.jpg") } } },
        { "a burst interrupted by another frame", general,
            { greyFrame(a, 0), greyFrame(b, 1), greyFrame(x, 2, 200), greyFrame(c, 3) },
            { { a, b }, { x }, { c } } },
        { "a line-up rejoined 240 s after its first frame", wedding,
            { lineUp(a, 0), greyFrame(x, 100), lineUp(b, 240) }, { { a, b }, { x } } },
        { "a line-up 240 s after the first frame, 40 s after the last", wedding,
            { lineUp(a, 0), lineUp(b, 200), greyFrame(x, 210), lineUp(c, 240) }, { { a, b, c }, { x } } },
        { "a line-up 241 s after the first frame, 41 s after the last", wedding,
            { lineUp(a, 0), lineUp(b, 200), greyFrame(x, 210), lineUp(c, 241) }, { { a, b }, { x }, { c } } },
        { "a line-up continued through the group's last frame", wedding,
            { lineUp(a, 0), lineUp(b, 150, 115), greyFrame(x, 160), lineUp(c, 200, 125) },
            { { a, b, c }, { x } } },
        { "a line-up too far in colour from the first frame", wedding,
            { lineUp(a, 0), lineUp(b, 150, 115), greyFrame(x, 160), lineUp(c, 200, 127) },
            { { a, b }, { x }, { c } } },
        { "line-ups in other folders", wedding, { lineUp(a, 0), lineUp(QStringLiteral("night/b.jpg"), 10) },
            { { a }, { QStringLiteral("night/b.jpg") } } },
        { "no set-up repeats on a landscape shoot", ShootingType::landscape,
            { lineUp(a, 0), greyFrame(x, 100), lineUp(b, 200) }, { { a }, { x }, { b } } },
        { "wedding moments apart", wedding,
            { tagged(greyFrame(a, 0), { Topic::vows }), tagged(greyFrame(b, 1), { Topic::rings }) },
            { { a }, { b } } },
        { "moments count only at weddings", general,
            { tagged(greyFrame(a, 0), { Topic::vows }), tagged(greyFrame(b, 1), { Topic::rings }) },
            { { a, b } } },
        { "the ceremony meets a moment through a set-up", wedding,
            { tagged(lineUp(a, 0), { Topic::ceremony }), tagged(lineUp(b, 1), { Topic::rings }) },
            { { a, b } } },
        { "but never through similar frames", wedding,
            { tagged(greyFrame(a, 0), { Topic::ceremony }), tagged(greyFrame(b, 1), { Topic::rings }) },
            { { a }, { b } } },
        { "undated identical frames", general, { greyFrame(a, std::nullopt), greyFrame(b, std::nullopt) },
            { { a }, { b } } },
        { "a black-and-white version, undated (fp 3, luma 5)", general,
            { colour, monochromeVersion(colour, b, 3, 5) }, { { a, b } } },
        { "an undated version meets the newest group", general,
            { greyFrame(a, 0), monochromeVersion(colour, b, 3, 5) }, { { a, b } } },
        { "and no older one", general,
            { greyFrame(a, 0), greyFrame(x, 1, 200), monochromeVersion(colour, b, 3, 5) },
            { { a }, { x }, { b } } },
        { "a black-and-white version, undated (fp 5)", general,
            { colour, monochromeVersion(colour, b, 5, 5) }, { { a }, { b } } },
        { "product shots 3 s apart, fp 10, r 12", ShootingType::commerce,
            { greyFrame(a, 0), changed(greyFrame(b, 3), 10, 112) }, { { a }, { b } } },
        { "the same frames in a general shoot", general,
            { greyFrame(a, 0), changed(greyFrame(b, 3), 10, 112) }, { { a, b } } },
        { "an unreadable frame", general, { greyFrame(a, 0), broken(greyFrame(b, 1)) }, { { a }, { b } } },
        { "a nearly blank frame", general, { blank(greyFrame(a, 0)), greyFrame(b, 1) }, { { a }, { b } } },
        { "wedding burst, a 70 px face at the edge", wedding,
            { burstFrame(a, 0), withEdgeFace(burstFrame(b, 0.25), 70) }, { { a, b } } },
        { "wedding burst, a 90 px face at the edge", wedding,
            { burstFrame(a, 0), withEdgeFace(burstFrame(b, 0.25), 90) }, { { a }, { b } } },
        { "wedding frames 0.625 s apart, a 70 px face", wedding,
            { burstFrame(a, 0), withEdgeFace(burstFrame(b, 0.625), 70) }, { { a }, { b } } },
        { "the burst test is for weddings", general,
            { burstFrame(a, 0), withEdgeFace(burstFrame(b, 0.25), 70) }, { { a }, { b } } },
    };
    // The rows are independent and checked with EXPECT, so one failure, named by its label,
    // doesn't hide later ones.
    for (const auto &c : cases)
        EXPECT_EQ(members(Selection::group(c.photos, c.type)), c.groups) << c.what;
}

TEST(Group, EveryCallMakesNewIds)
{
    // Frames 100 s apart can't form a burst in a general shoot, so each call has to give three
    // groups.
    const QList<Photo> photos { greyFrame(QStringLiteral("a.jpg"), 0),
        greyFrame(QStringLiteral("b.jpg"), 100), greyFrame(QStringLiteral("c.jpg"), 200) };
    const QList<PhotoGroup> first = Selection::group(photos, ShootingType::general);
    const QList<PhotoGroup> second = Selection::group(photos, ShootingType::general);
    // Stops the test here on a wrong count, because the total of 6 below relies on three groups
    // per call.
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(members(first), members(second));
    QSet<QUuid> ids;
    for (const QList<PhotoGroup> &groups : { first, second })
        for (const PhotoGroup &group : groups) {
            EXPECT_FALSE(group.id.isNull());
            ids.insert(group.id);
        }
    // The set drops duplicates, so an id repeated within a call or between the two calls would
    // leave fewer than 6.
    EXPECT_EQ(ids.size(), 6);
}

} // namespace
