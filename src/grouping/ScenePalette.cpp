#include "grouping/SceneCues.h"

#include "model/Photo.h"
#include "model/PhotoTraits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype blockValues = 192;

// The colour class of a block mean: the base of its four bins.
int colourClass(int r, int g, int b)
{
    const int chroma = std::max({ r, g, b }) - std::min({ r, g, b });
    if (chroma < 13)
        return 0; // neutral
    if (g > r - 7 && g > b + 9)
        return 4; // green
    const int warmth = r - b;
    if (warmth < -12)
        return 8; // cool
    if (warmth >= 36)
        return 16; // warm
    return 12; // between cool and warm
}

// Rows 0 and 1 (the top quarter) count fully; below them the four middle columns count less.
double blockWeight(int row, int column)
{
    if (row < 2)
        return 1.0;
    return column >= 2 && column <= 5 ? 0.35 : 1.0;
}

} // namespace

namespace CaptureScenes {

std::optional<Palette> blockPalette(const QList<int> &blocks)
{
    if (blocks.size() != blockValues)
        return std::nullopt;
    // Out-of-range means would index bins that don't exist (a level below 0 or past the class).
    if (std::any_of(blocks.begin(), blocks.end(), [](int value) { return value < 0 || value > 255; }))
        return std::nullopt;
    Palette bins {};
    for (int cell = 0; cell < 64; ++cell) {
        const int r = blocks[3 * cell], g = blocks[3 * cell + 1], b = blocks[3 * cell + 2];
        const double weight = blockWeight(cell / 8, cell % 8);
        const int base = colourClass(r, g, b);
        const double brightness = (double(r) + 2.0 * double(g) + double(b)) / 256.0;
        int level = 3;
        double fraction = 0.0;
        if (brightness < 3.0) {
            level = int(brightness);
            fraction = brightness - level;
        }
        // A brightness between two levels is shared between their bins.
        bins[base + level] += (1.0 - fraction) * weight;
        if (fraction > 0.0)
            bins[base + level + 1] += fraction * weight;
    }
    double total = 0.0;
    for (double bin : bins)
        total += bin;
    for (double &bin : bins)
        bin /= total;
    return bins;
}

std::optional<Palette> palette(const Photo &photo)
{
    if (photo.error || nearlyBlank(photo))
        return std::nullopt;
    return blockPalette(photo.blocks);
}

double paletteDistance(const Palette &a, const Palette &b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / 2.0;
}

} // namespace CaptureScenes
