/*
 * Runs two independent tests on the same luminance raster and bundles their results with the flash
 * bit. The band test reduces each axis to a profile of line means, collects the cuts where a dark
 * strip meets a brighter area, and keeps the strongest cut of the better axis. The smear test
 * compares fine detail along rows and columns cell by cell and asks for enough cells that agree on
 * one direction. Indices are not checked, so both rely on a full raster.
 */
#include "analysis/TechnicalAnalyzer.h"

#include <array>
#include <cmath>
#include <vector>

namespace TechnicalAnalyzer {

namespace {

constexpr int side = 128;

// Band thresholds.
constexpr int firstCut = 10, lastCut = 117;
constexpr double minimumStep = 31;
constexpr int maximumDarkExtent = 66;
constexpr double maximumDarkMean = 62;
constexpr double brightRatio = 2.4, brightMargin = 34;
constexpr double localStep = 20;
constexpr int samplePositions = 59; // s = 5, 7, ..., 121
constexpr double minimumCoverage = 0.83;
constexpr int mirrorCutTolerance = 20;
constexpr double mirrorDarkTolerance = 18;

// Smear thresholds.
constexpr int cellSide = 32;
constexpr double minimumGradient = 150;
constexpr double flatCurvature = 0.43, curvatureRatio = 2.1, detailedCurvature = 0.65;
constexpr int minimumCells = 7, minimumCentreCells = 2, minimumOuterCells = 4;

// Averages the half-open range from..to - 1, so `to` must be greater than `from`. The cut limits
// 10 and 117 keep the ranges used below non-empty.
double mean(const std::array<double, side> &p, int from, int to)
{
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += p[i];
    return sum / (to - from);
}

// L at position `along` across the border line `line` of the axis: a row for rows, a column for columns.
double at(std::span<const double> l, ExposureBand::Axis axis, int line, int along)
{
    return axis == ExposureBand::Axis::rows ? l[line * side + along] : l[along * side + line];
}

std::vector<ExposureBand> candidates(std::span<const double> l, ExposureBand::Axis axis)
{
    std::array<double, side> p {};
    // Each profile entry averages 120 positions, leaving out the four at either end of the line.
    for (int i = 0; i < side; ++i) {
        double sum = 0;
        for (int k = 4; k <= 123; ++k)
            sum += at(l, axis, i, k);
        p[i] = sum / 120;
    }

    std::vector<ExposureBand> found;
    for (int j = firstCut; j <= lastCut; ++j) {
        const double step = mean(p, j, j + 3) - mean(p, j - 3, j);
        if (std::abs(step) < minimumStep)
            continue;
        const bool darkBefore = step > 0;
        // The dark strip holds j lines at the start or 128 - j at the end, so a strip at the end
        // needs a cut of at least 62.
        if ((darkBefore ? j : side - j) > maximumDarkExtent)
            continue;
        const double dark = darkBefore ? mean(p, 2, j - 4) : mean(p, j + 4, 126);
        if (dark >= maximumDarkMean)
            continue;
        const double bright
            = darkBefore ? mean(p, j + 4, std::min(j, 106) + 22) : mean(p, std::max(j - 22, 0), j - 4);
        // The margin rules for very dark strips and the ratio for lighter ones: dark 10 needs
        // bright above 44, dark 50 needs it above 120.
        if (!(bright > brightRatio * dark && bright > dark + brightMargin))
            continue;
        int present = 0;
        for (int s = 5; s <= 121; s += 2) {
            const double before = (at(l, axis, j - 3, s) + at(l, axis, j - 2, s) + at(l, axis, j - 1, s)) / 3;
            const double after = (at(l, axis, j, s) + at(l, axis, j + 1, s) + at(l, axis, j + 2, s)) / 3;
            if ((darkBefore ? after - before : before - after) >= localStep)
                ++present;
        }
        // The border must run across nearly the whole frame: 49 of the 59 positions pass (0.831),
        // 48 do not (0.814).
        const double coverage = double(present) / samplePositions;
        if (coverage < minimumCoverage)
            continue;
        ExposureBand candidate;
        candidate.axis = axis;
        candidate.cut = j;
        candidate.nearStart = darkBefore;
        candidate.coverage = coverage;
        candidate.dark = dark;
        candidate.contrast = std::abs(step);
        found.push_back(candidate);
    }
    return found;
}

double strength(const ExposureBand &b)
{
    return b.coverage * b.contrast;
}

// The axis's strongest candidate, unless a matching band sits mirrored on the opposite edge.
std::optional<ExposureBand> contribution(std::span<const double> l, ExposureBand::Axis axis)
{
    const std::vector<ExposureBand> found = candidates(l, axis);
    if (found.empty())
        return std::nullopt;
    const ExposureBand *best = &found.front();
    for (const ExposureBand &c : found) {
        if (strength(c) > strength(*best))
            best = &c;
    }
    // Cuts at 20 and 108 mirror each other exactly, since their sum is 128. With similar dark
    // means on both sides, the whole axis reports nothing, not even its best candidate.
    for (const ExposureBand &c : found) {
        if (c.nearStart != best->nearStart && std::abs(c.cut + best->cut - side) <= mirrorCutTolerance
            && std::abs(c.dark - best->dark) <= mirrorDarkTolerance)
            return std::nullopt;
    }
    return *best;
}

} // namespace

std::optional<ExposureBand> band(std::span<const double> luminance)
{
    std::optional<ExposureBand> result = contribution(luminance, ExposureBand::Axis::rows);
    const std::optional<ExposureBand> columns = contribution(luminance, ExposureBand::Axis::columns);
    // On equal strength the row band is kept.
    if (columns && (!result || strength(*columns) > strength(*result)))
        result = columns;
    return result;
}

bool smear(std::span<const double> l)
{
    struct Count {
        int cells = 0, centre = 0;
        bool holds() const
        {
            return cells >= minimumCells && centre >= minimumCentreCells
                && cells - centre >= minimumOuterCells;
        }
    } horizontal, vertical;

    for (int cell = 0; cell < 16; ++cell) {
        const int x0 = (cell % 4) * cellSide, y0 = (cell / 4) * cellSide;
        double gh = 0, ch = 0, gv = 0, cv = 0;
        // Offsets 2 to 28 keep the neighbours read below inside the cell, and so inside the
        // raster.
        for (int dy = 2; dy <= 28; dy += 2) {
            for (int dx = 2; dx <= 28; dx += 2) {
                const int j = (y0 + dy) * side + x0 + dx;
                const double c = l[j], left = l[j - 1], right = l[j + 1], up = l[j - side],
                             down = l[j + side];
                gh += std::abs(right - left);
                ch += std::abs(left + right - 2 * c);
                gv += std::abs(up - down);
                cv += std::abs(up + down - 2 * c);
            }
        }
        // Skips cells with too little contrast in either direction, which also keeps the divisions
        // below away from zero.
        if (gh <= minimumGradient || gv <= minimumGradient)
            continue;
        // Curvature over gradient is low where luminance changes smoothly (a straight ramp gives
        // 0) and high where it alternates finely.
        const double rh = ch / gh, rv = cv / gv;
        const bool centre = cell == 5 || cell == 6 || cell == 9 || cell == 10;
        // With rh = 0.4, rv must exceed 0.84; with rh = 0.2 the floor of 0.65 applies. A cell can
        // count for one direction at most, since the other ratio has to be above 0.65.
        if (rh < flatCurvature && rv > std::max(curvatureRatio * rh, detailedCurvature)) {
            ++horizontal.cells;
            horizontal.centre += centre;
        }
        if (rv < flatCurvature && rh > std::max(curvatureRatio * rv, detailedCurvature)) {
            ++vertical.cells;
            vertical.centre += centre;
        }
    }
    return horizontal.holds() || vertical.holds();
}

TechnicalEvidence evidence(std::span<const double> luminance, std::optional<bool> flashFired)
{
    return TechnicalEvidence { band(luminance), smear(luminance), flashFired };
}

} // namespace TechnicalAnalyzer
