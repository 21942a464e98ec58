#include "platform/vision/BodyPoseFrame.h"

#include <gtest/gtest.h>

namespace {

const QSize picture(1000, 800);

FaceLandmarkObservation face(double x, double y, double w, double h)
{
    FaceLandmarkObservation f;
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = h;
    return f;
}

HumanObservation human(double x, double y, double w, double h, float confidence)
{
    return { VisionBox { x, y, w, h }, confidence };
}

} // namespace

TEST(BodyPoseFrame, CountsPeopleByWholeBodiesAndFacesOutsideThem)
{
    const auto upper = face(0.45, 0.8, 0.1, 0.1);
    const auto other = face(0.1, 0.7, 0.05, 0.06);
    const auto body = human(0.35, 0.05, 0.3, 0.9, 0.8f);
    const struct {
        const char *what;
        QList<FaceLandmarkObservation> faces;
        std::vector<HumanObservation> humans;
        size_t people;
    } cases[] = {
        { "nobody", {}, {}, 0 },
        { "one face", { upper }, {}, 1 },
        { "a body with its face", { upper }, { body }, 1 },
        { "a body seen from behind", {}, { body }, 1 },
        { "a body and a face beside it", { other }, { body }, 2 },
        { "two faces in one body's box", { upper, face(0.5, 0.6, 0.1, 0.1) }, { body }, 2 },
        { "an unsure body does not count", { upper }, { human(0.0, 0.0, 0.3, 0.9, 0.59f) }, 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BodyPoseFrame::people(c.faces, c.humans, picture).size(), c.people) << c.what;

    // A face alone stands for the body below it, clipped to the picture: a face 80 px high whose top
    // is 80 px from the top gives a box from 40 px down to the bottom edge, 400 px wide around it.
    const auto alone = BodyPoseFrame::people({ upper }, {}, picture);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front(), QRectF(300, 40, 400, 760));
    // A body keeps its own box, widened by the body below its face.
    const auto both = BodyPoseFrame::people({ upper }, { body }, picture);
    EXPECT_EQ(both.front(), QRectF(300, 40, 400, 760));
}

TEST(BodyPoseFrame, LetterboxMapsInputPositionsBackOntoThePicture)
{
    // A person 200 × 400 px in the middle: a square of 500 px, inside the picture, scaled to 192 px.
    const QRectF square = BodyPoseFrame::square(QRectF(400, 200, 200, 400));
    EXPECT_EQ(square, QRectF(250, 150, 500, 500));
    const auto inside = BodyPoseFrame::letterbox(square, picture, 192);
    EXPECT_EQ(inside.source, QRect(250, 150, 500, 500));
    EXPECT_EQ(inside.target, QRect(0, 0, 192, 192));
    EXPECT_EQ(inside.toPicture(QPointF(96, 96)), QPointF(500, 400));

    // A square reaching past the left and bottom edges: the picture's part lands right and up of the
    // black margin, and positions still map back to where they were.
    const auto edge = BodyPoseFrame::letterbox(QRectF(-200, 400, 800, 800), picture, 192);
    EXPECT_EQ(edge.source, QRect(0, 400, 600, 400));
    EXPECT_EQ(edge.target, QRect(48, 0, 144, 96));
    const QPointF back = edge.toPicture(QPointF(48 + 72, 48));
    EXPECT_NEAR(back.x(), 300, 1e-9);
    EXPECT_NEAR(back.y(), 600, 1e-9);

    EXPECT_TRUE(BodyPoseFrame::letterbox(QRectF(2000, 0, 100, 100), picture, 192).source.isEmpty());
    EXPECT_TRUE(BodyPoseFrame::letterbox(QRectF(0, 0, 0, 0), picture, 192).source.isEmpty());
}
