/*
 * Turns the provider's animal and saliency answers into one sorted list of subject records.
 * Recognised animals are gathered first, because they decide whether the saliency pass runs and
 * which of its boxes are dropped as already covered. Both sources build their records through the
 * same helper, so detail and edge clipping are measured alike. The default kind comes from the
 * photo's topics and must be known before the search; the kinds found can be mapped back to topics
 * afterwards. Nothing is kept between calls.
 */
#include "analysis/InspectAnimals.h"

#include "analysis/FaceMeasures.h"
#include "analysis/SubjectBoxes.h"

#include <algorithm>
#include <cmath>

namespace Intake {

namespace {

constexpr float recognisedConfidence = 0.45f;
constexpr double salientConfidence = 0.72;
constexpr int salientBoxesExamined = 3;
constexpr double salientMinimumArea = 0.0015;
constexpr double salientMaximumArea = 0.88;
constexpr double salientMinimumSide = 0.03;

VisionBox boxOf(const AnimalSubject &a)
{
    return { a.x, a.y, a.w, a.h };
}

AnimalSubject subject(const QImage &image, const QString &kind, const VisionBox &box, double confidence)
{
    AnimalSubject a;
    a.kind = kind;
    // The stored corner is the box's minimum x and y, also for a box given with a negative extent.
    a.x = std::min(box.x, box.x + box.w);
    a.y = std::min(box.y, box.y + box.h);
    a.w = box.w;
    a.h = box.h;
    a.confidence = confidence;
    a.detail = measureAnimalDetail(image, box);
    a.clippedEdge = SubjectBoxes::clippedEdge(box);
    return a;
}

QString kindOfLabel(const AnimalObservation &observation)
{
    // Only the first label counts, and it is searched for a substring after lower-casing. A label
    // holding both words gives "dog", because that test runs first.
    const QString label
        = observation.labels.empty() ? QStringLiteral("pet") : observation.labels.front().toLower();
    if (label.contains(QLatin1String("dog")))
        return QStringLiteral("dog");
    if (label.contains(QLatin1String("cat")))
        return QStringLiteral("cat");
    return QStringLiteral("pet");
}

// The salient-object boxes of a saliency request's first observation; none when it failed or found none.
std::vector<VisionBox> salientBoxes(const VisionResult<SaliencyObservation> &result)
{
    // The emptiness test must come before front(), which is undefined on an empty list.
    if (!result || result->empty())
        return {};
    return result->front().salientObjects;
}

bool usableSalientBox(const VisionBox &box)
{
    // The side limits catch slivers that the area limit lets through: 0.5 × 0.02 has area 0.01 but
    // is too thin. They also reject a box with two negative extents, whose product is positive.
    const double area = box.w * box.h;
    return area >= salientMinimumArea && area <= salientMaximumArea && box.w >= salientMinimumSide
        && box.h >= salientMinimumSide;
}

} // namespace

QString defaultAnimalKind(const std::set<Topic> &topics)
{
    // The order matters: topics with both bird and dog give "bird", which makes findAnimals run
    // its saliency pass even when a dog was recognised.
    if (topics.count(Topic::bird))
        return QStringLiteral("bird");
    if (topics.count(Topic::dog))
        return QStringLiteral("dog");
    if (topics.count(Topic::cat))
        return QStringLiteral("cat");
    if (topics.count(Topic::wildlife))
        return QStringLiteral("wildlife");
    return QStringLiteral("animal");
}

QList<AnimalSubject> findAnimals(
    const QImage &image, const QString &defaultKind, const VisionProvider &vision)
{
    QList<AnimalSubject> animals;
    if (const auto recognised = vision.animals(image)) {
        for (const AnimalObservation &o : *recognised) {
            if (o.confidence >= recognisedConfidence)
                animals.append(subject(image, kindOfLabel(o), o.boundingBox, o.confidence));
        }
    }

    if (animals.isEmpty() || defaultKind == QLatin1String("bird")
        || defaultKind == QLatin1String("wildlife")) {
        std::vector<VisionBox> boxes = salientBoxes(vision.objectnessSaliency(image));
        // Attention saliency is asked only when objectness gave no boxes at all; boxes that are
        // present but unusable do not trigger it.
        if (boxes.empty())
            boxes = salientBoxes(vision.attentionSaliency(image));
        // The limit counts boxes looked at, not boxes accepted, so a rejected box still uses up
        // one of the three places.
        const size_t examined = std::min<size_t>(boxes.size(), salientBoxesExamined);
        for (size_t i = 0; i < examined; ++i) {
            const VisionBox &box = boxes[i];
            if (!usableSalientBox(box))
                continue;
            // The list grows inside this loop, so a salient box is also compared with the salient
            // boxes accepted before it.
            if (std::any_of(animals.begin(), animals.end(),
                    [&](const AnimalSubject &a) { return SubjectBoxes::overlap(boxOf(a), box); }))
                continue;
            animals.append(subject(image, defaultKind, box, salientConfidence));
        }
    }

    // Non-finite measures count as 0 so that the order stays a strict weak ordering.
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    std::stable_sort(animals.begin(), animals.end(), [&](const AnimalSubject &a, const AnimalSubject &b) {
        // A missing detail ranks as 0. Full ties keep their insertion order, recognised animals
        // ahead of salient ones.
        const double da = finite(a.detail.value_or(0));
        const double db = finite(b.detail.value_or(0));
        if (da != db)
            return da > db;
        return finite(SubjectBoxes::area(boxOf(a))) > finite(SubjectBoxes::area(boxOf(b)));
    });
    return animals;
}

QList<Topic> animalKindTopics(const QString &kind)
{
    if (kind == QLatin1String("dog"))
        return { Topic::dog, Topic::pet };
    if (kind == QLatin1String("cat"))
        return { Topic::cat, Topic::pet };
    if (kind == QLatin1String("bird"))
        return { Topic::bird, Topic::wildlife };
    return {};
}

} // namespace Intake
