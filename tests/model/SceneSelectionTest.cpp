#include "model/SceneSelection.h"
#include "model/Photo.h"

#include <gtest/gtest.h>

namespace {

Face box(double x, double y, double w, double h)
{
    return Face { .x = x, .y = y, .w = w, .h = h };
}

Photo withFaces(QList<Face> faces, QString path = QStringLiteral("a/IMG_1.jpg"))
{
    Photo photo;
    photo.path = std::move(path);
    photo.faces = std::move(faces);
    return photo;
}

TEST(SceneSelectionSubjects, KeepsFacesTallEnoughLeftToRight)
{
    // Threshold max(0.048, 0.56 x 0.25) = 0.14: 0.14 is kept, 0.139 is not.
    const Face right = box(0.7, 0.3, 0.1, 0.25);
    const Face left = box(0.1, 0.3, 0.1, 0.14);
    const Face small = box(0.4, 0.3, 0.1, 0.139);
    EXPECT_EQ(SceneSelection::subjects(withFaces({ right, small, left })), (QList<Face> { left, right }));

    // The floor holds even for a lone face.
    EXPECT_TRUE(SceneSelection::subjects(withFaces({ box(0.4, 0.4, 0.03, 0.03) })).isEmpty());
    EXPECT_TRUE(SceneSelection::subjects(withFaces({})).isEmpty());
}

TEST(SceneSelectionSubjects, EqualCentresKeepStoredOrder)
{
    // Same centre (0.5), different boxes: the stored order decides.
    const Face wide = box(0.4, 0.1, 0.2, 0.2);
    const Face narrow = box(0.45, 0.5, 0.1, 0.2);
    EXPECT_EQ(SceneSelection::subjects(withFaces({ wide, narrow })), (QList<Face> { wide, narrow }));
    EXPECT_EQ(SceneSelection::subjects(withFaces({ narrow, wide })), (QList<Face> { narrow, wide }));
}

TEST(SceneSelectionFormal, ThreeSubjectsInOneBand)
{
    const struct {
        QList<double> lowerEdges;
        bool formal;
    } cases[] = {
        { { 0.0, 0.2, 0.43 }, true }, // a spread of exactly 0.43 is allowed
        { { 0.0, 0.2, 0.44 }, false },
        { { 0.3, 0.3 }, false }, // two in a row are no group
        { { 0.1, 0.1, 0.1, 0.1 }, true },
    };
    for (const auto &c : cases) {
        QList<Face> faces;
        for (qsizetype i = 0; i < c.lowerEdges.size(); ++i)
            faces.append(box(0.1 + 0.2 * double(i), c.lowerEdges[i], 0.1, 0.2));
        EXPECT_EQ(SceneSelection::formal(withFaces(faces)), c.formal) << c.lowerEdges.size();
    }
    // Small background faces are not subjects and don't make a group.
    EXPECT_FALSE(SceneSelection::formal(
        withFaces({ box(0.1, 0.1, 0.2, 0.5), box(0.5, 0.1, 0.05, 0.05), box(0.7, 0.1, 0.05, 0.05) })));
}

// A marked face with an appearance hash, centred at (0.3, 0.5), height 0.2.
Face marked()
{
    Face face = box(0.25, 0.4, 0.1, 0.2);
    face.appearance = 0;
    return face;
}

PriorityFaceReference reference(const Face &face, QString photo = QStringLiteral("a/IMG_0.jpg"))
{
    return PriorityFaceReference { .photoID = std::move(photo), .face = face };
}

TEST(SceneSelectionPriority, OwnPhotoMatchesTheEqualFaceEvenWithoutHash)
{
    Face own = box(0.1, 0.1, 0.2, 0.2);
    Face lookAlike = own;
    lookAlike.x = 0.12;
    const Photo photo = withFaces({ lookAlike, own }, QStringLiteral("a/IMG_0.jpg"));
    EXPECT_EQ(SceneSelection::priorityFaceIndex(reference(own), photo), 1);

    // With hashes: equal appearance on two faces, yet the equal record wins on the own photo.
    own.appearance = 42;
    lookAlike.appearance = 42;
    const Photo hashed = withFaces({ lookAlike, own }, QStringLiteral("a/IMG_0.jpg"));
    EXPECT_EQ(SceneSelection::priorityFaceIndex(reference(own), hashed), 1);
    // On another photo the same two faces are ambiguous.
    EXPECT_EQ(
        SceneSelection::priorityFaceIndex(reference(own, QStringLiteral("b.jpg")), hashed), std::nullopt);
    // A marked face without hash matches nothing elsewhere.
    EXPECT_EQ(SceneSelection::priorityFaceIndex(reference(box(0.1, 0.1, 0.2, 0.2), QStringLiteral("b.jpg")),
                  withFaces({ box(0.1, 0.1, 0.2, 0.2) })),
        std::nullopt);
}

TEST(SceneSelectionPriority, OtherPhotoBoundsAreExactAndStrict)
{
    const Face base = marked();
    const auto candidate = [&](auto change) {
        Face face = base;
        change(face);
        return face;
    };
    const struct {
        const char *what;
        Face face;
        bool matches;
    } cases[] = {
        { "same face", base, true },
        { "hash 21 bits off", candidate([](Face &f) { f.appearance = (1ULL << 21) - 1; }), true },
        { "hash 22 bits off", candidate([](Face &f) { f.appearance = (1ULL << 22) - 1; }), false },
        { "no hash", candidate([](Face &f) { f.appearance.reset(); }), false },
        { "height 0.27 against 0.20", candidate([](Face &f) { f.h = 0.27; }), true },
        { "height 0.28 against 0.20", candidate([](Face &f) { f.h = 0.28; }), false },
        { "yaw 0.47 against none", candidate([](Face &f) { f.yaw = 0.47; }), true },
        { "yaw 0.48 against none", candidate([](Face &f) { f.yaw = 0.48; }), false },
        { "yaw -0.47", candidate([](Face &f) { f.yaw = -0.47; }), true },
    };
    for (const auto &c : cases) {
        const Photo photo = withFaces({ c.face }, QStringLiteral("b.jpg"));
        EXPECT_EQ(SceneSelection::priorityFaceIndex(reference(base), photo).has_value(), c.matches) << c.what;
    }

    // Centres exactly 0.085 or 0.08 apart are too far: zero-sized boxes keep the arithmetic exact.
    Face point = box(0.0, 0.0, 0.0, 0.0);
    point.appearance = 0;
    const auto shifted = [](double dx, double dy) {
        Face face = box(dx, dy, 0.0, 0.0);
        face.appearance = 0;
        return withFaces({ face }, QStringLiteral("b.jpg"));
    };
    EXPECT_FALSE(SceneSelection::priorityFaceIndex(reference(point), shifted(0.085, 0)));
    EXPECT_TRUE(SceneSelection::priorityFaceIndex(reference(point), shifted(0.084, 0)));
    EXPECT_FALSE(SceneSelection::priorityFaceIndex(reference(point), shifted(0, 0.08)));
    EXPECT_TRUE(SceneSelection::priorityFaceIndex(reference(point), shifted(0, 0.079)));
}

TEST(SceneSelectionPriority, MatchedFacesFollowReferencesAndDropSharedFaces)
{
    Face first = marked();
    Face second = box(0.65, 0.4, 0.1, 0.2);
    second.appearance = ~0ULL;
    const Photo photo = withFaces({ first, second }, QStringLiteral("b.jpg"));

    // In the order of the references, not of the faces.
    EXPECT_EQ(SceneSelection::matchedPriorityFaces({ reference(second), reference(first) }, photo),
        (QList<Face> { second, first }));
    // The same person marked twice resolves to one face: it can't be told apart, so it is left out.
    Face again = first;
    again.appearance = 1;
    EXPECT_EQ(SceneSelection::matchedPriorityFaces(
                  { reference(first), reference(again, QStringLiteral("c.jpg")), reference(second) }, photo),
        (QList<Face> { second }));
    EXPECT_TRUE(SceneSelection::matchedPriorityFaces({}, photo).isEmpty());
    EXPECT_TRUE(SceneSelection::matchedPriorityFaces({ reference(first) }, withFaces({})).isEmpty());
}

} // namespace
