/*
 * Checks the geometry and labels of the focus inspector as plain functions, with no window or
 * stored project. Photos with faces, animals or neither go in, and labelled boxes come out. Other
 * tests turn a box into a pixel crop or a mark on a reference view, and step through a list of
 * ids. Boxes are fractions of the image with y measured up from the bottom edge, so crops and
 * marks have to flip it.
 */
#include "sheets/FocusBoxes.h"

#include <gtest/gtest.h>

namespace {

// Only x and width vary, as the order and the eye mark are what the tests look at.
Face face(double x, double w = 0.1)
{
    Face face;
    face.x = x;
    face.y = 0.4;
    face.w = w;
    face.h = 0.1;
    return face;
}

QList<QString> labels(const QList<FocusBox> &boxes)
{
    QList<QString> labels;
    for (const FocusBox &box : boxes)
        labels.append(box.label);
    return labels;
}

} // namespace

TEST(FocusBoxesTest, FacesGoLeftToRightStablyThenAnimalsThenTheCentre)
{
    Photo photo;
    photo.width = 1280;
    photo.height = 960;
    // Stored out of order on purpose: the labels are numbered after sorting by x, so the face at
    // 0.2 becomes the first person.
    photo.faces = { face(0.7), face(0.2), face(0.45) };
    QList<FocusBox> boxes = focusBoxes(photo);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(labels(boxes), (QList<QString> { "第1人", "第2人", "第3人" }));
    EXPECT_DOUBLE_EQ(boxes[0].box.x(), 0.2);
    EXPECT_DOUBLE_EQ(boxes[1].box.x(), 0.45);
    EXPECT_DOUBLE_EQ(boxes[2].box.x(), 0.7);

    // Equal x keeps the stored order.
    photo.faces = { face(0.3, 0.2), face(0.3, 0.1) };
    boxes = focusBoxes(photo);
    EXPECT_DOUBLE_EQ(boxes[0].box.width(), 0.2);
    EXPECT_DOUBLE_EQ(boxes[1].box.width(), 0.1);

    photo.faces.clear();
    AnimalSubject cat;
    cat.x = 0.5;
    cat.w = 0.2;
    photo.animals = QList<AnimalSubject> { cat, cat };
    EXPECT_EQ(labels(focusBoxes(photo)), (QList<QString> { "主体1", "主体2" }));

    // With neither faces nor animals, one box covers the middle, from 0.3 to 0.7 both ways.
    photo.animals = QList<AnimalSubject> {};
    EXPECT_EQ(focusBoxes(photo), (QList<FocusBox> { { "画面中心", QRectF(0.3, 0.3, 0.4, 0.4) } }));
}

TEST(FocusBoxesTest, TheClosedEyeMarkFollowsTheEyeVerdictOfTheFaceInItsPhoto)
{
    struct Case {
        const char *name;
        int width; // of a 4:3 photo
        double pixels; // face width at the photo's own size
        bool groupEyes;
        QString refined;
        bool marked;
    };
    // Size is judged as if the photo were 1280 wide: 350 / 6400 × 1280 = 70, too small to mark,
    // while 90 is enough. With group eyes the refined verdict decides instead, so a 30 px face can
    // be marked and a 90 px one left alone.
    const Case cases[] = {
        { "70 px at 1280", 1280, 70, false, {}, false },
        { "350 px at 6400 (70 at 1280)", 6400, 350, false, {}, false },
        { "90 px at 1280", 1280, 90, false, {}, true },
        { "group eyes: unclear", 1280, 90, true, QStringLiteral("看不清"), false },
        { "group eyes: closed", 1280, 30, true, QStringLiteral("疑似闭眼"), true },
    };
    for (const Case &c : cases) {
        Photo photo;
        photo.width = c.width;
        photo.height = c.width * 3 / 4;
        photo.useGroupEyes = c.groupEyes;
        Face closed = face(0.2, c.pixels / c.width);
        closed.eyeOpenness = 0.05;
        closed.eyeHint = true;
        if (!c.refined.isEmpty())
            closed.refinedEye = c.refined;
        // The second face lies to the right, so the one under test is first.
        photo.faces = { closed, face(0.6) };
        EXPECT_EQ(focusBoxes(photo).first().label, c.marked ? "第1人·闭眼" : "第1人") << c.name;
    }
}

TEST(FocusBoxesTest, CropsGrowWithinTheImageAndKeepAtLeast48Pixels)
{
    struct Case {
        const char *name;
        QRectF box;
        QSize image;
        QRect crop;
    };
    // Each side grows by 0.08. At the left and top the origin stops at 0 but the size stays 0.36;
    // at the right and bottom the size is cut, 1 − 0.82 = 0.18. On the 200 × 100 image both sides
    // are raised to 48 px, and the top at 41.9 rounds outward, spanning 41 to 90, hence 49.
    const Case cases[] = {
        // left 0.1, top 0.4 grown to (0.02, 0.32) and 0.36 × 0.26 of 1000 × 1000.
        { "inside", QRectF(0.1, 0.5, 0.2, 0.1), QSize(1000, 1000), QRect(20, 320, 360, 260) },
        { "left and top edges", QRectF(0.0, 0.8, 0.2, 0.2), QSize(1000, 1000), QRect(0, 0, 360, 360) },
        { "right and bottom edges", QRectF(0.9, 0.0, 0.1, 0.1), QSize(1000, 1000),
            QRect(820, 820, 180, 180) },
        { "tiny box", QRectF(0.5, 0.5, 0.001, 0.001), QSize(4000, 3000), QRect(1680, 1257, 644, 483) },
        { "tiny box on a small image", QRectF(0.5, 0.5, 0.001, 0.001), QSize(200, 100),
            QRect(84, 41, 48, 49) },
        { "nothing on the image", QRectF(2, 2, 0.1, 0.1), QSize(100, 100), QRect() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(inspectorCrop(c.box, c.image), c.crop) << c.name;
}

TEST(FocusBoxesTest, TheReferenceMarkIsTheBoxFlippedOverTheView)
{
    // The top is 1 − 0.6 − 0.3 = 0.1, or 30 of 300, so the centre is 30 + 45 = 75. Without the
    // flip it would be 225.
    const QRectF mark = referenceMark(QRectF(0.1, 0.6, 0.2, 0.3), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(mark.width(), 80);
    EXPECT_DOUBLE_EQ(mark.height(), 90);
    EXPECT_DOUBLE_EQ(mark.center().x(), 80);
    EXPECT_DOUBLE_EQ(mark.center().y(), 75);
}

TEST(FocusBoxesTest, StepsStayInTheListAndAMissingIdStepsNowhere)
{
    const QList<QString> ids { "a", "b", "c" };
    EXPECT_EQ(inspectorStep(ids, "a", +1), "b");
    EXPECT_EQ(inspectorStep(ids, "b", -1), "a");
    EXPECT_EQ(inspectorStep(ids, "c", +1), std::nullopt);
    EXPECT_EQ(inspectorStep(ids, "a", -1), std::nullopt);
    EXPECT_EQ(inspectorStep(ids, "gone", +1), std::nullopt);
    EXPECT_EQ(inspectorStep({}, "a", +1), std::nullopt);
    EXPECT_EQ(inspectorPositionText(ids, "c"), "3 / 3 · 支持键盘 P / X / U / ← →");
    // An id not in the list reads as the first position, and the total never falls below 1, so an
    // empty list still gives "1 / 1".
    EXPECT_EQ(inspectorPositionText(ids, "gone"), "1 / 3 · 支持键盘 P / X / U / ← →");
    EXPECT_EQ(inspectorPositionText({}, "a"), "1 / 1 · 支持键盘 P / X / U / ← →");
}
