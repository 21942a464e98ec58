#include "SequenceFixtures.h"

#include "selection/WeddingGroupCoverage.h"

#include <gtest/gtest.h>

namespace {

using Sequences = QList<QList<QString>>;
using WeddingGroupCoverage::sequences;

Face standing(double x, double y, std::optional<double> yaw = 0.1, double h = 0.05)
{
    return Face { .x = x, .y = y, .w = h * 0.75, .h = h, .yaw = yaw };
}

// A row of `count` faces, 0.05 high and facing the camera, whose lower edges climb evenly over `spread`.
QList<Face> row(int count, double spread)
{
    QList<Face> faces;
    for (int i = 0; i < count; ++i)
        faces.append(standing(0.05 + 0.9 * i / count, 0.3 + spread * i / std::max(count - 1, 1)));
    return faces;
}

Photo lineup(const QString &path, std::optional<double> time, QList<Face> faces, int grey = 100)
{
    Photo photo = shot(path, time, grey);
    photo.faces = std::move(faces);
    return photo;
}

// Three subjects posed as a formal group, each facing the camera.
QList<Face> smallFormal()
{
    return { standing(0.2, 0.4, 0.1, 0.12), standing(0.45, 0.42, -0.2, 0.12),
        standing(0.7, 0.41, 0.3, 0.12) };
}

// Whether two copies of the frame, 1 s apart, make a line-up sequence: the frame is a group portrait.
bool candidate(QList<Face> faces)
{
    return sequences({ lineup("a", 0, faces), lineup("b", 1, faces) }) == Sequences { { "a", "b" } };
}

TEST(WeddingGroupCoverage, LargeGroupsStandWithin036)
{
    EXPECT_TRUE(candidate(row(6, 0.30)));
    EXPECT_TRUE(candidate(row(5, 0.35)));
    EXPECT_FALSE(candidate(row(6, 0.40))); // also a formal group: its edges lie within 0.43
    EXPECT_FALSE(candidate({}));

    // A face without a head turn stands in the line-up; one turned 0.68 or more, or below 0.027 high,
    // doesn't, which leaves four (and no small formal line-up, as one of them has no head turn).
    QList<Face> faces = row(5, 0.2);
    faces[0].yaw.reset();
    EXPECT_TRUE(candidate(faces));
    faces[2].yaw = -0.679;
    EXPECT_TRUE(candidate(faces));
    faces[2].yaw = 0.68;
    EXPECT_FALSE(candidate(faces));
    faces[2].yaw = -0.68;
    EXPECT_FALSE(candidate(faces));
    faces[2] = standing(0.5, 0.3, 0.1, 0.027);
    EXPECT_TRUE(candidate(faces));
    faces[2] = standing(0.5, 0.3, 0.1, 0.026);
    EXPECT_FALSE(candidate(faces));
}

// A small formal line-up is a candidate that never continues a run of other group portraits: the run
// of large groups a, c is cut by b exactly when b is one.
TEST(WeddingGroupCoverage, SmallFormalLineupsAreCandidates)
{
    const auto cutsRun = [](QList<Face> faces) {
        const Sequences found
            = sequences({ lineup("a", 0, row(6, 0.1)), lineup("b", 1, faces), lineup("c", 2, row(6, 0.1)) });
        return found.isEmpty();
    };
    EXPECT_TRUE(cutsRun(smallFormal()));

    // Eight faces of which only four stand in the line-up (four are too small): judged as a small
    // formal line-up of its four subjects.
    QList<Face> eight = smallFormal();
    eight.append(standing(0.9, 0.45, 0.0, 0.12));
    for (int i = 0; i < 4; ++i)
        eight.append(standing(0.1 * i, 0.8, 0.0, 0.02));
    EXPECT_TRUE(cutsRun(eight));

    QList<Face> unknownTurn = smallFormal();
    unknownTurn[1].yaw.reset(); // still a line-up face, but no small formal line-up
    EXPECT_FALSE(cutsRun(unknownTurn));
    QList<Face> turned = smallFormal();
    turned[2].yaw = 0.68;
    EXPECT_FALSE(cutsRun(turned));
    QList<Face> informal = smallFormal();
    informal[1].y = 0.9; // lower edges 0.5 apart
    EXPECT_FALSE(cutsRun(informal));
    EXPECT_FALSE(cutsRun(row(2, 0.0)));
}

// Two small formal line-ups continue a run when they repeat one portrait set-up, whatever the face
// counts and colours say: three subjects against four are alike by those, but no repeat.
TEST(WeddingGroupCoverage, SmallFormalLineupsContinueWhenThePortraitsMatch)
{
    EXPECT_EQ(sequences({ lineup("a", 0, smallFormal()), lineup("b", 1, smallFormal()) }),
        (Sequences { { "a", "b" } }));
    EXPECT_EQ(sequences({ lineup("a", 0, smallFormal()), lineup("b", 7, smallFormal()) }),
        (Sequences { { "a", "b" } }));
    EXPECT_TRUE(sequences({ lineup("a", 0, smallFormal()), lineup("b", 8, smallFormal()) }).isEmpty());
    QList<Face> four = smallFormal();
    four.append(standing(0.85, 0.4, 0.0, 0.12));
    EXPECT_TRUE(sequences({ lineup("a", 0, smallFormal()), lineup("b", 1, four) }).isEmpty());
}

TEST(WeddingGroupCoverage, RunsLastSevenSecondsFromTheirFirstFrame)
{
    const QList<Face> faces = row(8, 0.1);
    EXPECT_EQ(sequences({ lineup("a", 0, faces), lineup("b", 3, faces), lineup("c", 6, faces),
                  lineup("d", 9, faces) }),
        (Sequences { { "a", "b", "c" } }));
    EXPECT_EQ(sequences({ lineup("a", 0, faces), lineup("b", 7, faces), lineup("c", 9, faces),
                  lineup("d", 15, faces) }),
        (Sequences { { "a", "b" }, { "c", "d" } }));
    EXPECT_TRUE(sequences({ lineup("a", 0, faces) }).isEmpty());
    EXPECT_TRUE(sequences({}).isEmpty());
}

TEST(WeddingGroupCoverage, SameLineupByFaceCountAndColours)
{
    const auto same = [](int faces, int grey, int halfStep = -1) {
        Photo later = lineup("b", 2, row(faces, 0.2), grey);
        if (halfStep >= 0)
            later = halfStepBrighter(lineup("b", 2, row(faces, 0.2)), halfStep);
        return sequences({ lineup("a", 0, row(12, 0.2)), later }).size() == 1;
    };
    EXPECT_TRUE(same(14, 120));
    EXPECT_TRUE(same(10, 80));
    EXPECT_TRUE(same(14, 123));
    EXPECT_FALSE(same(15, 120));
    EXPECT_FALSE(same(9, 100));
    EXPECT_FALSE(same(12, 100, 23)); // a colour distance of 23.5
    EXPECT_FALSE(same(12, 124));
}

TEST(WeddingGroupCoverage, OneSequencePerCameraRollInCaptureOrder)
{
    const QList<Face> faces = row(6, 0.1);
    Photo second = lineup("B/1", 9, faces);
    second.camera = QStringLiteral("ILCE-7M4 5019876");
    Photo secondAgain = lineup("B/2", 12, faces);
    secondAgain.camera = second.camera;
    Photo other = lineup("A/9", 10.5, faces);
    other.camera = second.camera;
    // A/9 is the second camera's, in another folder: a roll of its own, shot once.
    EXPECT_EQ(sequences({ lineup("A/1", 11, faces), lineup("A/2", 13, faces), secondAgain, second,
                  lineup("A/3", 10, faces), other }),
        (Sequences { { "B/1", "B/2" }, { "A/3", "A/1", "A/2" } }));
}

TEST(WeddingGroupCoverage, SequencesOfDifferentRollsInterleaveByTime)
{
    const QList<Face> faces = row(6, 0.1);
    QList<Photo> photos { lineup("A/1", 0, faces), lineup("A/2", 1, faces), lineup("A/3", 20, faces),
        lineup("A/4", 21, faces) };
    for (const double time : { 10, 11 }) {
        Photo frame = lineup(QStringLiteral("B/%1").arg(time), time, faces);
        frame.camera = QStringLiteral("ILCE-7M4 5019876");
        photos.append(frame);
    }
    EXPECT_EQ(sequences(photos), (Sequences { { "A/1", "A/2" }, { "B/10", "B/11" }, { "A/3", "A/4" } }));
}

TEST(WeddingGroupCoverage, UnusableFramesTakeNoPart)
{
    const QList<Face> faces = row(6, 0.1);
    Photo failed = lineup("b", 1, faces);
    failed.error = QStringLiteral("读取失败");
    EXPECT_TRUE(sequences({ lineup("a", 0, faces), failed }).isEmpty());
    EXPECT_TRUE(sequences({ lineup("a", 0, faces), blank(lineup("b", 1, faces)) }).isEmpty());
    EXPECT_TRUE(sequences({ lineup("a", std::nullopt, faces), lineup("b", 1, faces) }).isEmpty());
    EXPECT_TRUE(sequences({ lineup("a", std::nullopt, faces), lineup("b", std::nullopt, faces) }).isEmpty());
    // An unusable frame between two frames of a line-up leaves the run whole.
    EXPECT_EQ(
        sequences({ lineup("a", 0, faces), failed, lineup("c", 2, faces) }), (Sequences { { "a", "c" } }));
}

} // namespace
