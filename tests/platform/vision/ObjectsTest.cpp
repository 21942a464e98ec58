/*
 * Checks object detection from the raw output arrays up to the answers given for photographs.
 * Hand-made arrays go through decoding and suppression, and hand-made detections go through the
 * mapping to labels, animals and humans, so those steps are tested with exact numbers and without
 * a model. The later tests run the committed model on fixture pictures, with unusable model files
 * and on several threads. Results come as optionals: an absent value means the request failed,
 * while an empty list means nothing was found.
 */
#include "platform/vision/Objects.h"
#include "platform/vision/ObjectDecoding.h"
#include "platform/vision/ObjectLabels.h"
#include "platform/vision/OnDeviceVision.h"

#include "VisionFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

namespace {

using ObjectDecoding::Detection;

// Built on the first call and then shared by the callers in this program.
const OnDeviceVision &vision()
{
    static const OnDeviceVision instance;
    return instance;
}

// One stride's outputs of `columns` × `rows` places, every score 0 and every side's distribution
// certain of 0 strides, to be edited.
struct HandMadeHead {
    int stride;
    int columns;
    int rows;
    // Places are numbered row by row. A place owns classCount consecutive scores, and in boxes
    // four consecutive runs of binsPerSide values, in the order left, top, right, bottom.
    std::vector<float> scores = std::vector<float>(size_t(columns * rows * ObjectDecoding::classCount), 0.0f);
    std::vector<float> boxes
        = std::vector<float>(size_t(columns * rows * 4 * ObjectDecoding::binsPerSide), 0.0f);

    HandMadeHead(int s, int c, int r)
        : stride(s)
        , columns(c)
        , rows(r)
    {
        for (int place = 0; place < columns * rows; ++place)
            for (int side = 0; side < 4; ++side)
                certain(place, side, 0);
    }
    // All of the side's distribution on `bin`.
    void certain(int place, int side, int bin)
    {
        float *values = &boxes[size_t((place * 4 + side) * ObjectDecoding::binsPerSide)];
        // The bins hold raw values that decoding turns into shares. A gap of 200 between the
        // chosen bin and the others leaves those no noticeable share, so the expected distance is
        // the bin number itself.
        std::fill(values, values + ObjectDecoding::binsPerSide, -100.0f);
        values[bin] = 100.0f;
    }
    float &score(int place, int classIndex)
    {
        return scores[size_t(place * ObjectDecoding::classCount + classIndex)];
    }
    // Hands out pointers into this object's vectors, so it must outlive the returned head and the
    // vectors must not be resized meanwhile.
    ObjectDecoding::Head head() const { return { stride, columns, rows, scores.data(), boxes.data() }; }
};

// Gives no value when the label is absent, which keeps that case apart from a label with a low
// score.
std::optional<float> labelScore(const std::vector<ClassificationObservation> &labels, const QString &id)
{
    const auto it
        = std::find_if(labels.begin(), labels.end(), [&](const auto &l) { return l.identifier == id; });
    return it == labels.end() ? std::nullopt : std::optional<float>(it->confidence);
}

} // namespace

TEST(Objects, CommittedModelMatchesItsReadme)
{
    const QString model = QStringLiteral("nanodet-320.onnx");
    // Both helpers return an empty array when they cannot read their file, and two empty arrays
    // would compare equal. Requiring 64 digits first rules that out.
    ASSERT_EQ(readmeSha256(model).size(), 64);
    EXPECT_EQ(modelSha256(model), readmeSha256(model));
    EXPECT_EQ(Objects::checkModel(), std::nullopt);
}

TEST(ObjectDecoding, BoxesComeFromTheExpectedDistancesAroundThePlacesCentre)
{
    // A place's centre is its column and row plus one half, times the stride: place 1 gives (1.5 ×
    // 8, 0.5 × 8) = (12, 4). Its distances of 1, 0, 2 and 3 strides then give the box from (12 -
    // 8, 4) to (12 + 16, 4 + 24).
    HandMadeHead head(8, 2, 2);
    // Place 1 (column 1, row 0): centre (12, 4); left 1 stride, top 0, right 2, bottom 3.
    head.score(1, 16) = 0.7f;
    head.score(1, 15) = 0.45f;
    head.score(1, 3) = 0.3f; // below the floor
    head.certain(1, 0, 1);
    head.certain(1, 2, 2);
    head.certain(1, 3, 3);
    // Place 2 (column 0, row 1): centre (4, 12); an even split between bins 1 and 2 on the left side.
    head.score(2, 0) = 0.5f;
    // Side 0 of place 2. Equal values in bins 1 and 2 average to 1.5 strides, or 12 pixels, so the
    // left edge lands at 4 - 12 = -8: decoding does not clip boxes to the picture.
    float *left = &head.boxes[size_t(2 * 4 * ObjectDecoding::binsPerSide)];
    std::fill(left, left + ObjectDecoding::binsPerSide, -100.0f);
    left[1] = left[2] = 5.0f;
    // A score that is not a number must not pass the floor; the count of three below would
    // otherwise be four.
    head.score(3, 1) = std::numeric_limits<float>::quiet_NaN();

    const std::vector<Detection> found = ObjectDecoding::decode({ head.head() }, 0.4f);
    ASSERT_EQ(found.size(), 3u);
    // Scores are passed through unchanged and compared exactly. Edges come from a weighted
    // average, so they get a small tolerance.
    const auto near = [](const Detection &d, Detection e) {
        return d.classIndex == e.classIndex && d.score == e.score && std::abs(d.left - e.left) < 1e-6
            && std::abs(d.top - e.top) < 1e-6 && std::abs(d.right - e.right) < 1e-6
            && std::abs(d.bottom - e.bottom) < 1e-6;
    };
    // Place 1 passes the floor with two classes and yields two detections with the same box, in
    // class order and not by score.
    EXPECT_TRUE(near(found[0], { 15, 0.45f, 4, 4, 28, 28 }));
    EXPECT_TRUE(near(found[1], { 16, 0.7f, 4, 4, 28, 28 }));
    EXPECT_TRUE(near(found[2], { 0, 0.5f, 4 - 12, 12, 4, 12 }));

    // A second stride continues the count of places on its own grid.
    HandMadeHead coarse(16, 1, 1);
    // The only place of this grid has its centre at (8, 8), and a bottom distance of 1 stride puts
    // the lower edge at 8 + 16 = 24. The floor of 0.8 removes everything from the first head,
    // whose best score is 0.7.
    coarse.score(0, 2) = 0.9f;
    coarse.certain(0, 3, 1);
    const auto both = ObjectDecoding::decode({ head.head(), coarse.head() }, 0.8f);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_TRUE(near(both[0], { 2, 0.9f, 8, 8, 8, 24 }));
}

TEST(ObjectDecoding, SuppressionKeepsTheStrongestOfOverlappingBoxesPerClass)
{
    const std::vector<Detection> found = {
        { 16, 0.5f, 0, 0, 100, 100 }, { 16, 0.7f, 5, 5, 100, 100 }, // the same dog, stronger
        { 15, 0.6f, 0, 0, 100, 100 }, // the same place as a cat: another class, kept
        { 16, 0.45f, 200, 0, 300, 100 }, // a second dog
        { 16, 0.44f, 50, 0, 150, 100 }, // overlaps the first dog by a third only
    };
    // The stronger first dog covers 95 × 95 = 9025 of the weaker one's 10000, an overlap of 0.90,
    // so the weaker one goes. Against the box starting at 50 it shares 50 × 95 = 4750 of a union
    // of 14275, or 0.33, which is below 0.6. The survivors come out by falling score across
    // classes.
    const auto kept = ObjectDecoding::suppress(found, 0.6);
    std::vector<std::pair<int, float>> seen;
    for (const Detection &d : kept)
        seen.push_back({ d.classIndex, d.score });
    EXPECT_EQ(seen,
        (std::vector<std::pair<int, float>> { { 16, 0.7f }, { 15, 0.6f }, { 16, 0.45f }, { 16, 0.44f } }));
    EXPECT_DOUBLE_EQ(ObjectDecoding::intersectionOverUnion(found[0], found[3]), 0.0);
}

TEST(ObjectLabels, ClassesMapOntoTheRulesIdentifiersOnlyWhereTheyNameTheSameThing)
{
    const struct {
        const char *className;
        const char *identifier;
        bool animal;
    } cases[] = {
        { "dog", "dog", true },
        { "cat", "cat", true },
        { "bird", "bird", true },
        { "horse", "horse", true },
        { "sheep", "sheep", true },
        { "cow", "cow", true },
        { "elephant", "elephant", true },
        { "bear", "bear", true },
        { "zebra", "zebra", true },
        { "giraffe", "giraffe", true },
        { "person", "person", false },
        { "wine glass", "wine_glass", false },
        { "potted plant", "decorative_plant", false },
        { "handbag", "purse", false },
        { "backpack", "backpack", false },
        { "bottle", "bottle", false },
        { "kite", "kite_toy", false },
        { "dining table", "dining_table", false },
        { "cake", "cake", false },
        { "cup", "cup", false },
        { "tie", "tie", false },
        { "teddy bear", "teddy_bear", false },
    };
    std::map<QString, int> index;
    for (int c = 0; c < ObjectDecoding::classCount; ++c)
        index[ObjectLabels::className(c)] = c;
    // Two classes with the same name would share one map entry, so the full size proves that the
    // names are distinct.
    ASSERT_EQ(index.size(), size_t(ObjectDecoding::classCount));
    for (const auto &c : cases) {
        // Must come before the lookup, because the map's index operator would insert a missing
        // name with class 0 and the checks would then test the wrong class.
        ASSERT_TRUE(index.count(QString::fromLatin1(c.className))) << c.className;
        const int classIndex = index[QString::fromLatin1(c.className)];
        EXPECT_EQ(ObjectLabels::identifier(classIndex), QString::fromLatin1(c.identifier)) << c.className;
        EXPECT_EQ(ObjectLabels::isAnimal(classIndex), c.animal) << c.className;
    }
    int animals = 0;
    for (int c = 0; c < ObjectDecoding::classCount; ++c) {
        animals += ObjectLabels::isAnimal(c) ? 1 : 0;
        EXPECT_FALSE(ObjectLabels::identifier(c).contains(u' ')) << c;
    }
    // The table above already confirms ten animals, so a total of ten means that no class outside
    // it counts as one.
    EXPECT_EQ(animals, 10);
    EXPECT_EQ(ObjectLabels::identifier(-1), QString());
    EXPECT_EQ(ObjectLabels::identifier(ObjectDecoding::classCount), QString());
}

TEST(ObjectLabels, ClassificationGivesOneLabelPerClassBestFirstAndPeopleForTwoPersons)
{
    const auto at = [](int classIndex, float score) { return ObjectDetection { classIndex, {}, score }; };
    // Class 0 occurs three times: its best score, 0.81, becomes "person", its second best, 0.55,
    // becomes "people", and 0.42 adds nothing. The repeated class 16 keeps only 0.62.
    const auto labels = ObjectLabels::classification(
        { at(0, 0.55f), at(16, 0.62f), at(0, 0.81f), at(16, 0.5f), at(40, 0.41f), at(0, 0.42f) });
    std::vector<std::pair<QString, float>> seen;
    for (const auto &l : labels)
        seen.push_back({ l.identifier, l.confidence });
    EXPECT_EQ(seen,
        (std::vector<std::pair<QString, float>> {
            { "person", 0.81f }, { "dog", 0.62f }, { "people", 0.55f }, { "wine_glass", 0.41f } }));
    EXPECT_FALSE(labelScore(ObjectLabels::classification({ at(0, 0.9f) }), QStringLiteral("people")));
    // A cat also scored as a dog in the same place is one cat.
    const VisionBox box { 0.1, 0.1, 0.8, 0.8 };
    // Touches the other box only at the corner (0.1, 0.1), so the two share no area and both
    // labels stay.
    const VisionBox apart { 0.0, 0.0, 0.1, 0.1 };
    const auto cat = ObjectLabels::classification({ { 15, box, 0.57f }, { 16, box, 0.44f } });
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat.front(), (ClassificationObservation { "cat", 0.57f }));
    EXPECT_EQ(ObjectLabels::classification({ { 15, box, 0.57f }, { 16, apart, 0.44f } }).size(), 2u);
    EXPECT_TRUE(ObjectLabels::classification({}).empty());
}

TEST(ObjectLabels, AnimalsAreTheAnimalClassesWithOneObservationPerAnimal)
{
    const VisionBox left { 0.0, 0.2, 0.4, 0.6 };
    const VisionBox right { 0.6, 0.2, 0.4, 0.6 };
    // Lies wholly inside the left box and covers 0.38 / 0.4 = 95% of it, enough to count as the
    // same animal.
    const VisionBox almostLeft { 0.02, 0.2, 0.38, 0.6 };
    const auto animals = ObjectLabels::animals({
        { 0, left, 0.9f }, // a person: no animal
        { 15, almostLeft, 0.53f }, // the dog on the left seen as a cat as well
        { 16, left, 0.55f },
        { 14, right, 0.5f },
    });
    ASSERT_EQ(animals.size(), 2u);
    // The merged animal takes the box and confidence of its strongest detection and lists that
    // class first, although the cat came first in the input.
    EXPECT_EQ(animals[0], (AnimalObservation { left, 0.55f, { "dog", "cat" } }));
    EXPECT_EQ(animals[1], (AnimalObservation { right, 0.5f, { "bird" } }));
}

TEST(ObjectLabels, HumansAreThePersonsStrongestFirst)
{
    const VisionBox left { 0.0, 0.1, 0.3, 0.8 };
    const VisionBox right { 0.6, 0.1, 0.3, 0.8 };
    // The weaker person is given first, so the expected order shows sorting, and the dog's higher
    // score must not bring it in.
    const auto people = ObjectLabels::humans({ { 0, left, 0.45f }, { 16, right, 0.9f }, { 0, right, 0.7f } });
    EXPECT_EQ(people, (std::vector<HumanObservation> { { right, 0.7f }, { left, 0.45f } }));
    EXPECT_TRUE(ObjectLabels::humans({ { 16, left, 0.9f } }).empty());
}

TEST(Objects, RealPhotographs)
{
    // Measured scores: the grey dog 0.70, the ginger dog 0.61, the cat 0.71; the building has a car
    // (0.42) and no person above 0.30.
    const auto dog = vision().classify(fixtureImage("vision/dog-grey.jpg"));
    ASSERT_TRUE(dog);
    ASSERT_FALSE(dog->empty());
    EXPECT_EQ(dog->front().identifier, "dog");
    EXPECT_GE(dog->front().confidence, 0.68f);
    const auto dogs = vision().animals(fixtureImage("vision/dog-grey.jpg"));
    ASSERT_TRUE(dogs);
    // Exactly one observation is required before front() is used, which is undefined on an empty
    // vector.
    ASSERT_EQ(dogs->size(), 1u);
    EXPECT_EQ(dogs->front().labels.front(), "dog");
    // The dog fills most of the frame.
    EXPECT_GT(dogs->front().boundingBox.w * dogs->front().boundingBox.h, 0.4);

    const auto ginger = vision().classify(fixtureImage("vision/dog-ginger.jpg"));
    ASSERT_TRUE(ginger);
    // The bound of 0.68 lies between the two dogs' measured scores. A missing label counts as 0,
    // which would pass here but fail the lower bound on the next line.
    EXPECT_LT(labelScore(*ginger, QStringLiteral("dog")).value_or(0), 0.68f);
    EXPECT_GE(labelScore(*ginger, QStringLiteral("dog")).value_or(0), 0.45f);

    for (const char *name : { "vision/building.jpg", "vision/rocket.jpg", "vision/coffee.jpg" }) {
        const auto labels = vision().classify(fixtureImage(QString::fromLatin1(name)));
        ASSERT_TRUE(labels) << name;
        EXPECT_FALSE(labelScore(*labels, QStringLiteral("person"))) << name;
        const auto animals = vision().animals(fixtureImage(QString::fromLatin1(name)));
        ASSERT_TRUE(animals) << name;
        EXPECT_TRUE(animals->empty()) << name;
    }

    QImage backdrop(800, 600, QImage::Format_RGB32);
    backdrop.fill(QColor(236, 236, 236));
    const auto plain = vision().classify(backdrop);
    // A picture with nothing in it is a successful answer with no labels, unlike a failed request.
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->empty());
}

TEST(Objects, AMissingOrUnreadableModelFailsTheRequestsAndIsNamedAtStart)
{
    // Owns the temporary folder behind both paths, so it has to live until the loop ends.
    const UnusableModelFiles unusable;
    const QImage dog = fixtureImage("vision/dog-ginger.jpg");
    for (const QString &path : unusable.paths()) {
        const OnDeviceVision withoutModel(FaceLandmarks::makeDetector(), BodyPose::defaultModelPath(), path);
        EXPECT_FALSE(withoutModel.classify(dog)) << path.toStdString();
        EXPECT_FALSE(withoutModel.animals(dog)) << path.toStdString();
        EXPECT_FALSE(withoutModel.humanRectangles(dog)) << path.toStdString();
        const auto problem = Objects::checkModel(path);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
    }
}

TEST(Objects, GivesTheSameAnswerOnManyThreadsAtOnce)
{
    const QImage dog = fixtureImage("vision/dog-ginger.jpg");
    const QImage cat = fixtureImage("vision/chelsea.jpg");
    // The reference answers are computed one after the other before the threads start; the runs
    // below must equal them exactly.
    const auto expectedDog = Objects::detect(dog);
    const auto expectedCat = Objects::detect(cat);
    ASSERT_TRUE(expectedDog && expectedCat);
    std::vector<std::future<VisionResult<ObjectDetection>>> runs;
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::async(std::launch::async, [&dog] { return Objects::detect(dog); }));
        runs.push_back(std::async(std::launch::async, [&cat] { return Objects::detect(cat); }));
    }
    // Runs were added in pairs, so even positions hold the dog and odd ones the cat. Calling get()
    // also waits for each run while the images it refers to still exist.
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].get(), i % 2 == 0 ? expectedDog : expectedCat) << i;
}
