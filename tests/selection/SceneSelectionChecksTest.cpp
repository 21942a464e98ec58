#include "selection/SceneSelectionChecks.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

namespace {

// An unclear face: no opening measured.
Face unclearFace(double x)
{
    return faceAt(x, 0.3, 0.1, 0.2);
}

TEST(SceneSelectionEyes, ScoreAndSummary)
{
    const struct {
        const char *what;
        QList<Face> faces;
        int score;
        const char *summary;
    } cases[] = {
        { "one closed, three open",
            { closedFace(0.05, 0.3, 0.1, 0.2), openFace(0.25, 0.3, 0.1, 0.2), openFace(0.45, 0.3, 0.1, 0.2),
                openFace(0.65, 0.3, 0.1, 0.2) },
            -21, "4 位主要人物中 3 位可见睁眼" },
        { "two closed", { closedFace(0.05, 0.3, 0.1, 0.2), closedFace(0.45, 0.3, 0.1, 0.2) }, -22,
            "2 位主要人物中 0 位可见睁眼" },
        { "three open",
            { openFace(0.05, 0.3, 0.1, 0.2), openFace(0.25, 0.3, 0.1, 0.2), openFace(0.45, 0.3, 0.1, 0.2) },
            3, "3 位主要人物中 3 位可见睁眼" },
        { "two open, one unclear",
            { openFace(0.05, 0.3, 0.1, 0.2), unclearFace(0.25), openFace(0.45, 0.3, 0.1, 0.2) }, 2,
            "3 位主要人物中 2 位可见睁眼，1 位看不清" },
        { "no faces", {}, 0, "0 位主要人物中 0 位可见睁眼" },
        // A closed face too small to be a subject counts nowhere.
        { "small closed face", { openFace(0.05, 0.3, 0.1, 0.3), closedFace(0.5, 0.3, 0.1, 0.1) }, 1,
            "1 位主要人物中 1 位可见睁眼" },
        { "zero-sized face", { faceAt(0.5, 0.5, 0, 0) }, 0, "0 位主要人物中 0 位可见睁眼" },
    };
    for (const auto &c : cases) {
        const Photo photo = photoWith(c.faces);
        EXPECT_EQ(SceneSelection::eyes(photo), c.score) << c.what;
        EXPECT_EQ(SceneSelection::eyeSummary(photo), QString::fromUtf8(c.summary)) << c.what;
    }
}

TEST(SceneSelectionEyes, StoredGroupVerdictCountsAtAnySize)
{
    // 0.04 x 1280 = 51 preview pixels: unclear on its own, closed by the group check.
    Face face = faceAt(0.4, 0.3, 0.04, 0.1);
    face.refinedEye = QStringLiteral("疑似闭眼");
    Photo photo = photoWith({ face });
    EXPECT_EQ(SceneSelection::eyes(photo), 0);
    photo.useGroupEyes = true;
    EXPECT_EQ(SceneSelection::eyes(photo), -21);
}

Photo withDetails(const QList<std::optional<double>> &details)
{
    QList<Face> faces;
    for (qsizetype i = 0; i < details.size(); ++i) {
        Face face = faceAt(0.05 + 0.2 * double(i), 0.3, 0.1, 0.2);
        face.detail = details[i];
        faces.append(face);
    }
    return photoWith(faces);
}

AnimalSubject animal(double w, double h, std::optional<double> detail = std::nullopt)
{
    return AnimalSubject { .kind = QStringLiteral("dog"), .w = w, .h = h, .detail = detail };
}

TEST(SceneSelectionSubjectDetail, MedianOfSubjectsElseAnimals)
{
    EXPECT_EQ(SceneSelection::subjectDetail(withDetails({ 5, 9, 7, 3 })), 5.0); // lower middle of 3 5 7 9
    EXPECT_EQ(SceneSelection::subjectDetail(withDetails({ 4, 8, 6 })), 6.0);
    EXPECT_EQ(SceneSelection::subjectDetail(withDetails({ 4 })), 4.0);

    // A subject without detail: absent, with no fall back to a sharp animal.
    Photo missing = withDetails({ 5, std::nullopt, 7, 3 });
    missing.animals = QList<AnimalSubject> { animal(0.3, 0.3, 40) };
    EXPECT_EQ(SceneSelection::subjectDetail(missing), std::nullopt);

    // No subjects: the greatest detail among the main animals; a small one doesn't count.
    Photo animals = photoWith({ faceAt(0.4, 0.3, 0.03, 0.03) });
    animals.animals = QList<AnimalSubject> { animal(0.2, 0.2, 12), animal(0.2, 0.2), animal(0.2, 0.25, 15),
        animal(0.05, 0.05, 90) };
    EXPECT_EQ(SceneSelection::subjectDetail(animals), 15.0);
    animals.animals = QList<AnimalSubject> { animal(0.2, 0.2) };
    EXPECT_EQ(SceneSelection::subjectDetail(animals), std::nullopt);
    EXPECT_EQ(SceneSelection::subjectDetail(photoWith()), std::nullopt);
}

TEST(SceneSelectionPrimaryAnimals, ThresholdsAndOrder)
{
    Photo photo = photoWith();
    EXPECT_TRUE(SceneSelection::primaryAnimals(photo).isEmpty());
    photo.animals = QList<AnimalSubject> {};
    EXPECT_TRUE(SceneSelection::primaryAnimals(photo).isEmpty());

    // Largest 0.004: the threshold is the floor 0.0015.
    const AnimalSubject large = animal(0.0625, 0.064);
    photo.animals = QList<AnimalSubject> { large, animal(0.03, 0.04), animal(0.0275, 0.04) };
    EXPECT_EQ(SceneSelection::primaryAnimals(photo), QList<AnimalSubject> { large });
    // Largest 0.2: a quarter of it, 0.05; 0.049 falls short.
    const AnimalSubject big = animal(0.5, 0.4);
    photo.animals = QList<AnimalSubject> { animal(0.07, 0.7), big };
    EXPECT_EQ(SceneSelection::primaryAnimals(photo), QList<AnimalSubject> { big });

    // All primary (largest 0.03, threshold 0.0075): the more detailed first, then the larger area, and
    // the one without detail last.
    const AnimalSubject small = animal(0.1, 0.1, 10);
    const AnimalSubject plain = animal(0.1, 0.3);
    const AnimalSubject medium = animal(0.1, 0.2, 10);
    photo.animals = QList<AnimalSubject> { small, plain, medium };
    EXPECT_EQ(SceneSelection::primaryAnimals(photo), (QList<AnimalSubject> { medium, small, plain }));

    // A box with a negative side has no area.
    const AnimalSubject flipped = animal(-0.5, 0.5, 30);
    photo.animals = QList<AnimalSubject> { flipped, small };
    EXPECT_EQ(SceneSelection::primaryAnimals(photo), QList<AnimalSubject> { small });
}

} // namespace
