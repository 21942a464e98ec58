#include "SequenceFixtures.h"

#include "grouping/CaptureScenes.h"
#include "grouping/WeddingCameraRoll.h"
#include "selection/WeddingCeremonyCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Sequences = QList<QList<QString>>;

Photo person(const QString &path, std::optional<double> time)
{
    Photo photo = shot(path, time);
    photo.faces = { Face { .x = 0.4, .y = 0.4, .w = 0.1, .h = 0.15 } };
    return photo;
}

// Grey 100 with the first 32 cells `step` darker and the others `step` lighter: framed differently from a
// plain grey 100 by exactly `step`.
Photo reframed(Photo photo, int step = 40)
{
    for (qsizetype i = 0; i < photo.blocks.size(); ++i)
        photo.blocks[i] = 100 + (i < 96 ? -step : step);
    return photo;
}

// One camera roll: a reframed frame `before` s ahead of a burst of frames b0, b1, ... at `times`, and a
// reframed frame `after` s after its last one.
QList<Photo> roll(const QList<double> &times, double before = 30, double after = 20)
{
    QList<Photo> photos { reframed(person("before", times.front() - before)) };
    for (qsizetype i = 0; i < times.size(); ++i)
        photos.append(person(QStringLiteral("b%1").arg(i), times[i]));
    photos.append(reframed(person("after", times.back() + after)));
    return photos;
}

const QList<double> threeFrames { 100, 100.5, 101 };

// Every photo tagged as the ceremony.
QHash<QString, QList<Topic>> ceremony(const QList<Photo> &photos)
{
    QHash<QString, QList<Topic>> tags;
    for (const Photo &photo : photos)
        tags.insert(photo.path, { Topic::ceremony, Topic::solo });
    return tags;
}

// The photos as one capture scene, in capture order.
QList<CaptureScene> sceneOf(QList<Photo> photos)
{
    std::stable_sort(photos.begin(), photos.end(), WeddingCameraRoll::chronological);
    return { CaptureScene { .photoIDs = ids(photos) } };
}

Sequences found(const QList<Photo> &photos)
{
    return WeddingCeremonyCoverage::sequences(photos, sceneOf(photos), ceremony(photos));
}

const Sequences burst { { "b0", "b1", "b2" } };

TEST(WeddingCeremonyCoverage, BurstsFramedApartFromTheirNeighbours)
{
    EXPECT_EQ(found(roll(threeFrames)), burst);
    EXPECT_EQ(found(roll({ 100, 100.5, 101, 101.5 })), (Sequences { { "b0", "b1", "b2", "b3" } }));
    EXPECT_TRUE(found(roll({ 100, 100.5 })).isEmpty());

    // At either end of its roll a burst lacks a neighbour.
    EXPECT_TRUE(found(roll(threeFrames).mid(1)).isEmpty());
    EXPECT_TRUE(found(roll(threeFrames).first(4)).isEmpty());
    EXPECT_TRUE(WeddingCeremonyCoverage::sequences({}, {}, {}).isEmpty());
}

TEST(WeddingCeremonyCoverage, BurstLastsFourSecondsAtMost)
{
    EXPECT_EQ(found(roll({ 100, 100.5, 101, 101.5, 102, 102.5, 103, 103.5, 104 })).size(), 1);
    EXPECT_TRUE(found(roll({ 100, 100.5, 101, 101.5, 102, 102.5, 103, 103.5, 104.1 })).isEmpty());
}

TEST(WeddingCeremonyCoverage, NeighboursWithinNinetySeconds)
{
    EXPECT_EQ(found(roll(threeFrames, 90, 90)), burst);
    EXPECT_TRUE(found(roll(threeFrames, 91, 20)).isEmpty());
    EXPECT_TRUE(found(roll(threeFrames, 30, 91)).isEmpty());
}

TEST(WeddingCeremonyCoverage, EveryFrameMustShowPeopleAtTheCeremony)
{
    const QList<Photo> photos = roll(threeFrames);
    const auto withSecondFrame = [&](const auto &change) {
        QList<Photo> changed = photos;
        QHash<QString, QList<Topic>> tags = ceremony(photos);
        change(changed[2], tags);
        return WeddingCeremonyCoverage::sequences(changed, sceneOf(changed), tags);
    };
    using Tags = QHash<QString, QList<Topic>>;
    EXPECT_EQ(withSecondFrame([](Photo &, Tags &) {}), burst);
    EXPECT_TRUE(withSecondFrame([](Photo &, Tags &tags) { tags["b1"].append(Topic::backstage); }).isEmpty());
    EXPECT_TRUE(withSecondFrame([](Photo &, Tags &tags) { tags["b1"] = { Topic::solo }; }).isEmpty());
    EXPECT_TRUE(withSecondFrame([](Photo &, Tags &tags) { tags.remove("b1"); }).isEmpty());
    EXPECT_TRUE(withSecondFrame([](Photo &frame, Tags &) { frame.faces.clear(); }).isEmpty());
    EXPECT_TRUE(withSecondFrame([](Photo &frame, Tags &) {
        frame.faces = { Face { .x = 0.1, .y = 0.4, .w = 0.1, .h = 0.15 },
            Face { .x = 0.4, .y = 0.45, .w = 0.1, .h = 0.15 },
            Face { .x = 0.7, .y = 0.4, .w = 0.1, .h = 0.15 } };
    }).isEmpty()); // a formal group portrait
    EXPECT_TRUE(withSecondFrame([](Photo &frame, Tags &) { frame = blank(frame); }).isEmpty());
    EXPECT_EQ(withSecondFrame([](Photo &frame, Tags &) {
        frame.blocks = shot("", 0, 114).blocks; // 14 from the first frame
    }),
        burst);
    EXPECT_TRUE(withSecondFrame([](Photo &frame, Tags &) { frame = halfStepBrighter(frame, 14); }).isEmpty());
}

TEST(WeddingCeremonyCoverage, CompositionChangeIgnoresShiftsOfWholeChannels)
{
    const QList<Photo> photos = roll(threeFrames);
    const auto withNeighbour = [&](qsizetype index, const auto &change) {
        QList<Photo> changed = photos;
        change(changed[index]);
        return found(changed);
    };
    for (const qsizetype neighbour : { qsizetype(0), photos.size() - 1 }) {
        SCOPED_TRACE(neighbour);
        EXPECT_EQ(withNeighbour(neighbour, [](Photo &frame) { frame = reframed(frame, 18); }), burst);
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) { frame = reframed(frame, 17); }).isEmpty());
        // Every value 40 higher, or every red value 40 higher and every blue 30 lower: no change.
        EXPECT_TRUE(
            withNeighbour(neighbour, [](Photo &frame) { frame.blocks = shot("", 0, 140).blocks; }).isEmpty());
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) {
            for (qsizetype i = 0; i < frame.blocks.size(); i += 3) {
                frame.blocks[i] = 140;
                frame.blocks[i + 1] = 100;
                frame.blocks[i + 2] = 70;
            }
        }).isEmpty());
        // A black-and-white, unreadable or block-less neighbour compares as unchanged.
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) { frame.monochrome = true; }).isEmpty());
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) { frame = blank(frame); }).isEmpty());
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) { frame.blocks.clear(); }).isEmpty());
        EXPECT_TRUE(withNeighbour(neighbour, [](Photo &frame) { frame.blocks.removeLast(); }).isEmpty());
    }
    // Block values far outside 0 to 255, as a damaged document may hold, are differences like any other.
    EXPECT_EQ(withNeighbour(0,
                  [](Photo &frame) {
                      for (qsizetype i = 0; i < frame.blocks.size(); ++i)
                          frame.blocks[i]
                              = i < 96 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
                  }),
        burst);
}

TEST(WeddingCeremonyCoverage, SequencesOfAllRollsInCaptureOrder)
{
    QList<Photo> photos = roll(threeFrames);
    for (Photo frame : roll({ 90, 90.5, 91 })) {
        frame.path = "B/" + frame.path;
        photos.append(frame);
    }
    for (Photo frame : roll({ 100, 100.5, 101 })) {
        frame.path = "A/" + frame.path;
        frame.camera = QStringLiteral("ILCE-7M4 5019876");
        photos.append(frame);
    }
    EXPECT_EQ(found(photos),
        (Sequences { { "B/b0", "B/b1", "B/b2" }, { "A/b0", "A/b1", "A/b2" }, { "b0", "b1", "b2" } }));
}

TEST(WeddingCeremonyCoverage, BurstsOutOfPlaceInTheRoll)
{
    // An unreadable frame amid the burst stays in the roll but leaves the burst: the burst's frames no
    // longer follow one another there.
    // b3 stays within 14 of b0 in colour (12.9) but is framed differently (19.4): were the burst read
    // from the roll's positions, b3 would pass for the frame after it.
    QList<Photo> photos = roll({ 100, 100.5, 101, 101.5 });
    for (int cell = 0; cell < 16; ++cell)
        photos[4].blocks[cell * 3] = 255;
    EXPECT_EQ(found(photos), (Sequences { { "b0", "b1", "b2", "b3" } }));
    photos[2].error = QStringLiteral("读取失败");
    EXPECT_TRUE(found(photos).isEmpty());

    // Scenes that list the frames against capture order give bursts that start at the roll's last frame.
    photos = roll(threeFrames);
    QList<CaptureScene> scenes = sceneOf(photos);
    std::reverse(scenes[0].photoIDs.begin(), scenes[0].photoIDs.end());
    EXPECT_TRUE(WeddingCeremonyCoverage::sequences(photos, scenes, ceremony(photos)).isEmpty());

    // Ids a scene lists without a photo, and photos without a capture time, change nothing.
    scenes = sceneOf(photos);
    scenes[0].photoIDs.insert(2, "missing");
    photos.append(person("undated", std::nullopt));
    EXPECT_EQ(WeddingCeremonyCoverage::sequences(photos, scenes, ceremony(photos)), burst);
}

} // namespace
