/*
 * Sorts a photo into one highlight or shadow class from an 8 x 8 grid of cell colours, its clipped
 * share, its sharpness and its subject faces. classify reduces the grid to brightness levels and
 * then runs a chain of tests in which the first match returns. The order carries the rules: the
 * shadow and blown-centre tests run before the high-key preference, so that preference cannot
 * override them. A bright frame that no later test singles out ends as high key.
 */
#include "selection/HighlightTreatment.h"

#include "model/Photo.h"
#include "model/Rules.h"
#include "model/SceneSelection.h"

#include <algorithm>
#include <array>

namespace {

// 64 cells with three colour values each.
constexpr int signatureValues = 192;
constexpr double sharpSubjectDetail = 17.0;

// Shadow loss
constexpr double shadowClipped = 0.5;
constexpr double shadowSharpnessBelow = 3.0;
constexpr qint64 darkCell = 18;
constexpr int leastDarkCells = 60;
constexpr qint64 brightestDarkCentre = 19;

// Bright frames
constexpr qint64 brightCell = 205;
constexpr int leastBrightCells = 25;
constexpr qint64 whiteCentreCell = 245;

// Blown centre
constexpr int blownCentreWhite = 12;
constexpr int blownCentreBright = 45;
constexpr double blownClipped = 0.91;
constexpr int blownClippedBright = 53;

// Faceless highlight loss
constexpr double facelessClipped = 0.55;
constexpr qint64 facelessWhiteCell = 235;
constexpr int facelessWhiteCells = 39;
constexpr int facelessCentreWhite = 9;
constexpr qint64 facelessDarkestCentre = 185;

// Strong highlight loss
constexpr double strongClipped = 0.8;
constexpr int strongBright = 60;
constexpr qint64 strongDarkestCentre = 175;
constexpr qint64 strongWhiteCentreCell = 230;
constexpr int strongWhiteCentreCells = 13;

// The 16 cells of rows 2 to 5 and columns 2 to 5, in row order.
constexpr std::array<int, 16> centreCells { 18, 19, 20, 21, 26, 27, 28, 29, 34, 35, 36, 37, 42, 43, 44, 45 };

// The bound is inclusive: a cell exactly at it counts.
template <class Values> int countAtLeast(const Values &values, qint64 bound)
{
    return int(std::count_if(values.begin(), values.end(), [&](qint64 value) { return value >= bound; }));
}

} // namespace

HighlightTreatment::Kind HighlightTreatment::classify(const Photo &photo, const Rules &rules)
{
    // Guards the raw pointer reads below, which assume the full grid.
    if (photo.blocks.size() != signatureValues)
        return Kind::ordinary;

    // Cell brightness in whole levels: the division truncates.
    std::array<qint64, 64> luma {};
    for (int cell = 0; cell < 64; ++cell) {
        const int *rgb = photo.blocks.constData() + cell * 3;
        // The weights add up to 100, so the result stays on the scale of the inputs. For 205, 206,
        // 200 the sum is 20537, which truncates to 205 and just counts as bright.
        luma[cell] = (21 * qint64(rgb[0]) + 72 * qint64(rgb[1]) + 7 * qint64(rgb[2])) / 100;
    }
    std::array<qint64, 16> centre {};
    for (size_t i = 0; i < centreCells.size(); ++i)
        centre[i] = luma[centreCells[i]];
    const auto [darkestCentre, brightestCentre] = std::minmax_element(centre.begin(), centre.end());
    const QList<Face> people = SceneSelection::subjects(photo);
    // One sharp face is enough. It rules out the shadow class and the blown centre, as the subject
    // has evidently kept its detail.
    const bool sharpSubject = std::any_of(people.cbegin(), people.cend(),
        [](const Face &face) { return face.detail && *face.detail >= sharpSubjectDetail; });

    const int darkCells
        = int(std::count_if(luma.begin(), luma.end(), [](qint64 value) { return value <= darkCell; }));
    // This has to come before the brightness test: with at least 60 of 64 cells dark, at most 4
    // can be bright, and the frame would leave as ordinary.
    if (!sharpSubject && photo.clipped >= shadowClipped && photo.sharpness < shadowSharpnessBelow
        && darkCells >= leastDarkCells && *brightestCentre <= brightestDarkCentre)
        return Kind::possibleShadowLoss;

    const int bright = countAtLeast(luma, brightCell);
    if (bright < leastBrightCells)
        return Kind::ordinary;

    const int centreWhite = countAtLeast(centre, whiteCentreCell);
    // Two ways to qualify: 12 of the 16 centre cells white with 45 bright cells overall, or a
    // clipped share of 0.91 with 53 bright cells wherever they lie.
    if (!sharpSubject
        && ((centreWhite >= blownCentreWhite && bright >= blownCentreBright)
            || (photo.clipped >= blownClipped && bright >= blownClippedBright)))
        return Kind::clippedSubject;

    const QualityMode exposure = rules.quality().exposure;
    if (rules.highKey == CreativeMode::prefer && exposure == QualityMode::automatic)
        return Kind::highKey;

    // Applies to frames without subject faces. It stands before the `ignore` test, so ignoring
    // exposure does not spare a frame this class.
    if (people.isEmpty() && photo.clipped >= facelessClipped
        && countAtLeast(luma, facelessWhiteCell) >= facelessWhiteCells && centreWhite >= facelessCentreWhite
        && *darkestCentre >= facelessDarkestCentre)
        return Kind::possibleHighlightLoss;

    if (sharpSubject)
        return Kind::highKey;
    if (exposure == QualityMode::ignore)
        return Kind::highKey;

    // Even the darkest centre cell must reach 175 here. Then 13 of 16 centre cells at 230 or more
    // mean possible loss, and 12 still pass as high key.
    if (photo.clipped >= strongClipped && bright >= strongBright && *darkestCentre >= strongDarkestCentre)
        return countAtLeast(centre, strongWhiteCentreCell) >= strongWhiteCentreCells
            ? Kind::possibleHighlightLoss
            : Kind::highKey;
    return Kind::highKey;
}
