/*
 * Measures how far two photos' colour cells differ once a common brightness change is removed:
 * reference() estimates that change, and callers pass it to cellDistance() for each cell.
 */
#include "grouping/BlockShift.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

qint64 BlockShift::reference(
    const QList<int> &a, const QList<int> &b, std::span<const qsizetype> offsets, qint64 limit)
{
    std::vector<qint64> shifts;
    shifts.reserve(offsets.size());
    for (const qsizetype o : offsets) {
        const qint64 sum
            = (qint64(a[o]) - b[o]) + (qint64(a[o + 1]) - b[o + 1]) + (qint64(a[o + 2]) - b[o + 2]);
        shifts.push_back(sum / 3); // C++ division truncates toward zero
    }
    if (shifts.empty())
        return 0;
    // For an even count this is the upper of the two middle values: shifts 2, 4, 6 and 9 give 6.
    const auto middle = shifts.begin() + qsizetype(shifts.size() / 2);
    std::nth_element(shifts.begin(), middle, shifts.end());
    return std::clamp(*middle, -limit, limit);
}

qint64 BlockShift::cellDistance(const QList<int> &a, const QList<int> &b, qsizetype offset, qint64 shift)
{
    qint64 distance = 0;
    for (qsizetype c = offset; c < offset + 3; ++c)
        distance += std::llabs(qint64(a[c]) - b[c] - shift);
    return distance;
}
