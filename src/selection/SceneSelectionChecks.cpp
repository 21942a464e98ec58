/*
 * Turns the faces and animals of one photo into values that can be ranked: an eye score, a summary
 * text, a detail figure and a filtered animal list. The face-based functions take their people
 * from subjects(photo), and the two eye functions take their verdicts from eyeState. Animals
 * matter to the detail figure only when there are no such people, and then just those that
 * primaryAnimals keeps.
 */
#include "selection/SceneSelectionChecks.h"

#include "model/EyeState.h"
#include "model/Photo.h"
#include "model/SceneSelection.h"

#include <algorithm>

namespace {

constexpr int closedEyesOffset = 20;
constexpr double leastAnimalArea = 0.0015;
constexpr double shareOfLargestAnimal = 0.25;

double area(const AnimalSubject &animal)
{
    // Clamping each side first keeps two negative sides from multiplying into a positive area.
    return std::max(animal.w, 0.0) * std::max(animal.h, 0.0);
}

} // namespace

int SceneSelection::eyes(const Photo &photo)
{
    int open = 0;
    int closed = 0;
    for (const Face &face : subjects(photo)) {
        const Face::EyeState state = eyeState(face, photo);
        // Each comparison adds 0 or 1, so an unclear face changes neither count.
        open += state == Face::EyeState::open;
        closed += state == Face::EyeState::closed;
    }
    // One closed pair of eyes outweighs any number of open ones: three open and one closed give
    // -21, below the 0 of a photo without subjects.
    return closed > 0 ? -closedEyesOffset - closed : open;
}

QString SceneSelection::eyeSummary(const Photo &photo)
{
    const QList<Face> people = subjects(photo);
    int open = 0;
    int unclear = 0;
    for (const Face &face : people) {
        const Face::EyeState state = eyeState(face, photo);
        open += state == Face::EyeState::open;
        unclear += state == Face::EyeState::unclear;
    }
    QString summary = QStringLiteral("%1 位主要人物中 %2 位可见睁眼").arg(people.size()).arg(open);
    if (unclear > 0)
        summary += QStringLiteral("，%1 位看不清").arg(unclear);
    return summary;
}

std::optional<double> SceneSelection::subjectDetail(const Photo &photo)
{
    const QList<Face> people = subjects(photo);
    if (!people.isEmpty()) {
        QList<double> details;
        for (const Face &face : people) {
            // One unmeasured face leaves the whole photo without a figure, and the animals are not
            // tried instead.
            if (!face.detail)
                return std::nullopt;
            details.append(*face.detail);
        }
        std::sort(details.begin(), details.end());
        // With four sorted details the index is (4 - 1) / 2 = 1, the second lowest.
        return details[(details.size() - 1) / 2];
    }
    std::optional<double> greatest;
    for (const AnimalSubject &animal : primaryAnimals(photo)) {
        if (animal.detail && (!greatest || *animal.detail > *greatest))
            greatest = animal.detail;
    }
    return greatest;
}

QList<AnimalSubject> SceneSelection::primaryAnimals(const Photo &photo)
{
    if (!photo.animals || photo.animals->isEmpty())
        return {};
    double largest = 0;
    for (const AnimalSubject &animal : *photo.animals)
        largest = std::max(largest, area(animal));
    // A largest area of 0.2 sets the bar at 0.05; with a largest of 0.004 the quarter would be
    // 0.001, so the fixed 0.0015 applies.
    const double threshold = std::max(leastAnimalArea, shareOfLargestAnimal * largest);
    QList<AnimalSubject> kept;
    for (const AnimalSubject &animal : *photo.animals) {
        if (area(animal) >= threshold)
            kept.append(animal);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const AnimalSubject &a, const AnimalSubject &b) {
        const double detailA = a.detail.value_or(0);
        const double detailB = b.detail.value_or(0);
        if (detailA != detailB)
            return detailA > detailB;
        return area(a) > area(b);
    });
    return kept;
}
