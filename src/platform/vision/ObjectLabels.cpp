/*
 * Translates the detector's class indices and boxes into the observations of three requests:
 * labels, animals and people. The table of rows supplies names and the animal flag, and row guards
 * each lookup in it. Both classification and animals go through distinctAnimals, so they agree on
 * which detections are one animal, while humans only filters and sorts. Nothing is kept between
 * calls, and the input may come in any order because each path sorts for itself.
 */
#include "platform/vision/ObjectLabels.h"

#include "platform/vision/ObjectDecoding.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// A row's position in the table is its class index, so the order must stay that of the network's
// score columns.
struct ClassRow {
    const char *name; // the COCO name
    const char *identifier; // what the classification reports
    bool animal;
};

// Reviewed by hand: an identifier other than the class's own name only where the rules' identifier
// names the same thing. "kite" is a bird among the rules' labels, so the toy is "kite_toy"; a cake is no
// "wedding_cake", a cup no "teacup", a tie no "groom".
constexpr std::array<ClassRow, ObjectDecoding::classCount> rows = { {
    { "person", "person", false },
    { "bicycle", "bicycle", false },
    { "car", "car", false },
    { "motorcycle", "motorcycle", false },
    { "airplane", "airplane", false },
    { "bus", "bus", false },
    { "train", "train", false },
    { "truck", "truck", false },
    { "boat", "boat", false },
    { "traffic light", "traffic_light", false },
    { "fire hydrant", "fire_hydrant", false },
    { "stop sign", "stop_sign", false },
    { "parking meter", "parking_meter", false },
    { "bench", "bench", false },
    { "bird", "bird", true },
    { "cat", "cat", true },
    { "dog", "dog", true },
    { "horse", "horse", true },
    { "sheep", "sheep", true },
    { "cow", "cow", true },
    { "elephant", "elephant", true },
    { "bear", "bear", true },
    { "zebra", "zebra", true },
    { "giraffe", "giraffe", true },
    { "backpack", "backpack", false },
    { "umbrella", "umbrella", false },
    { "handbag", "purse", false },
    { "tie", "tie", false },
    { "suitcase", "suitcase", false },
    { "frisbee", "frisbee", false },
    { "skis", "skis", false },
    { "snowboard", "snowboard", false },
    { "sports ball", "sports_ball", false },
    { "kite", "kite_toy", false },
    { "baseball bat", "baseball_bat", false },
    { "baseball glove", "baseball_glove", false },
    { "skateboard", "skateboard", false },
    { "surfboard", "surfboard", false },
    { "tennis racket", "tennis_racket", false },
    { "bottle", "bottle", false },
    { "wine glass", "wine_glass", false },
    { "cup", "cup", false },
    { "fork", "fork", false },
    { "knife", "knife", false },
    { "spoon", "spoon", false },
    { "bowl", "bowl", false },
    { "banana", "banana", false },
    { "apple", "apple", false },
    { "sandwich", "sandwich", false },
    { "orange", "orange", false },
    { "broccoli", "broccoli", false },
    { "carrot", "carrot", false },
    { "hot dog", "hot_dog", false },
    { "pizza", "pizza", false },
    { "donut", "donut", false },
    { "cake", "cake", false },
    { "chair", "chair", false },
    { "couch", "couch", false },
    { "potted plant", "decorative_plant", false },
    { "bed", "bed", false },
    { "dining table", "dining_table", false },
    { "toilet", "toilet", false },
    { "tv", "tv", false },
    { "laptop", "laptop", false },
    { "mouse", "mouse", false },
    { "remote", "remote", false },
    { "keyboard", "keyboard", false },
    { "cell phone", "cell_phone", false },
    { "microwave", "microwave", false },
    { "oven", "oven", false },
    { "toaster", "toaster", false },
    { "sink", "sink", false },
    { "refrigerator", "refrigerator", false },
    { "book", "book", false },
    { "clock", "clock", false },
    { "vase", "vase", false },
    { "scissors", "scissors", false },
    { "teddy bear", "teddy_bear", false },
    { "hair drier", "hair_drier", false },
    { "toothbrush", "toothbrush", false },
} };

// The position of "person" in the table above; moving that row would break the people count and
// humans.
constexpr int personClass = 0;
// Two detections of animal classes that overlap more than this (intersection over union) are one animal.
constexpr double sameAnimalOverlap = 0.6;

// Returns null for an index outside the table, which lets the callers treat an unknown class as
// having no name and not being an animal.
const ClassRow *row(int classIndex)
{
    return classIndex >= 0 && classIndex < int(rows.size()) ? &rows[size_t(classIndex)] : nullptr;
}

// Reuses the detector's overlap measure. Class and score do not enter into it, so zeros do. The
// vertical direction does not matter either: the formula only needs top to be the smaller value,
// and y and y + h satisfy that for boxes with a lower-left origin as well.
double overlap(const VisionBox &a, const VisionBox &b)
{
    const auto asDetection = [](const VisionBox &v) {
        return ObjectDecoding::Detection { 0, 0, v.x, v.y, v.x + v.w, v.y + v.h };
    };
    return ObjectDecoding::intersectionOverUnion(asDetection(a), asDetection(b));
}

} // namespace

namespace ObjectLabels {

// An unknown index gives a null string.
QString className(int classIndex)
{
    const ClassRow *r = row(classIndex);
    return r ? QString::fromLatin1(r->name) : QString();
}

QString identifier(int classIndex)
{
    const ClassRow *r = row(classIndex);
    return r ? QString::fromLatin1(r->identifier) : QString();
}

// False for an unknown index, so classification sees such a detection as a non-animal first and
// drops it later by its missing row.
bool isAnimal(int classIndex)
{
    const ClassRow *r = row(classIndex);
    return r && r->animal;
}

namespace {

// One animal: its strongest detection and the class names of every detection of it, strongest first.
struct Animal {
    // Later detections are compared with this box alone, so merging does not chain from one weaker
    // box to the next.
    ObjectDetection strongest;
    // Starts with the strongest detection's class name and holds no name twice.
    std::vector<QString> kinds;
};

// The animals among the detections, strongest first: a detection of another animal class that mostly
// overlaps a stronger one is the same animal seen as another kind.
std::vector<Animal> distinctAnimals(const std::vector<ObjectDetection> &detections)
{
    std::vector<ObjectDetection> found;
    std::copy_if(detections.begin(), detections.end(), std::back_inserter(found),
        [](const ObjectDetection &d) { return ObjectLabels::isAnimal(d.classIndex); });
    // The order decides the outcome: whichever detection comes first founds the animal and fixes
    // its box and confidence. Equal confidences keep their input order.
    std::stable_sort(
        found.begin(), found.end(), [](const auto &a, const auto &b) { return a.confidence > b.confidence; });
    std::vector<Animal> animals;
    for (const ObjectDetection &d : found) {
        const QString name = ObjectLabels::className(d.classIndex);
        // The class is not compared, so this also joins boxes that per-class suppression left
        // alone. A cat at 0.7 and a dog at 0.5 with an overlap of 0.8 become one animal with the
        // kinds cat, dog; at an overlap of 0.5 they stay two.
        const auto same = std::find_if(animals.begin(), animals.end(), [&](const Animal &a) {
            return overlap(a.strongest.boundingBox, d.boundingBox) > sameAnimalOverlap;
        });
        if (same == animals.end())
            animals.push_back({ d, { name } });
        else if (std::find(same->kinds.begin(), same->kinds.end(), name) == same->kinds.end())
            same->kinds.push_back(name);
    }
    return animals;
}

} // namespace

// Gathers the detections that count, reduces them to one score per class, adds "people" where it
// applies and sorts the labels. No confidence cut is applied here; personConfidence plays no part
// in either person label.
std::vector<ClassificationObservation> classification(const std::vector<ObjectDetection> &detections)
{
    // An animal counts once, as its strongest kind: a cat also scored as a dog is no dog.
    std::vector<ObjectDetection> counted;
    std::copy_if(detections.begin(), detections.end(), std::back_inserter(counted),
        [](const ObjectDetection &d) { return !isAnimal(d.classIndex); });
    // Only the strongest detection goes in, so the weaker kinds of the same animal earn no label
    // of their own.
    for (const Animal &animal : distinctAnimals(detections))
        counted.push_back(animal.strongest);

    // Keyed by class index, so labels with equal scores come out in class order after the stable
    // sort below.
    std::map<int, float> best;
    std::vector<float> persons;
    for (const ObjectDetection &d : counted) {
        // Drops classes without a row, and negative or NaN confidences; a NaN would break the
        // ordering that the sorts below rely on.
        if (!row(d.classIndex) || !(d.confidence >= 0))
            continue;
        // A class met for the first time starts at 0, which max can replace because negative
        // scores are already gone.
        float &score = best[d.classIndex];
        score = std::max(score, d.confidence);
        if (d.classIndex == personClass)
            persons.push_back(d.confidence);
    }
    std::vector<ClassificationObservation> labels;
    for (const auto &[classIndex, score] : best)
        labels.push_back({ identifier(classIndex), score });
    // The second-highest score is the confidence that at least two persons are there. Persons at
    // 0.9, 0.7 and 0.5 give "person" at 0.9 and "people" at 0.7; a single person gives no "people"
    // label.
    if (persons.size() >= 2) {
        std::sort(persons.begin(), persons.end(), std::greater<>());
        labels.push_back({ QStringLiteral("people"), persons[1] });
    }
    std::stable_sort(labels.begin(), labels.end(),
        [](const auto &a, const auto &b) { return a.confidence > b.confidence; });
    return labels;
}

std::vector<AnimalObservation> animals(const std::vector<ObjectDetection> &detections)
{
    std::vector<AnimalObservation> observations;
    // The strongest detection supplies box and confidence, and the order of distinctAnimals is
    // kept.
    for (const Animal &animal : distinctAnimals(detections))
        observations.push_back({ animal.strongest.boundingBox, animal.strongest.confidence, animal.kinds });
    return observations;
}

// Persons below personConfidence are returned too, so applying that cut is left to the caller.
std::vector<HumanObservation> humans(const std::vector<ObjectDetection> &detections)
{
    std::vector<HumanObservation> people;
    for (const ObjectDetection &d : detections) {
        if (d.classIndex == personClass)
            people.push_back({ d.boundingBox, d.confidence });
    }
    std::stable_sort(people.begin(), people.end(),
        [](const auto &a, const auto &b) { return a.confidence > b.confidence; });
    return people;
}

} // namespace ObjectLabels
