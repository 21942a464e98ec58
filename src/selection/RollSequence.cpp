/*
 * Sorts the sequences by their first photos, then moves only the id lists into the result; the
 * by-value parameter leaves the caller's list intact.
 */
#include "selection/RollSequence.h"

#include "grouping/WeddingCameraRoll.h"

#include <algorithm>

QList<QList<QString>> inCaptureOrder(QList<RollSequence> sequences)
{
    std::stable_sort(sequences.begin(), sequences.end(), [](const RollSequence &a, const RollSequence &b) {
        return WeddingCameraRoll::chronological(a.first, b.first);
    });
    QList<QList<QString>> result;
    result.reserve(sequences.size());
    for (RollSequence &sequence : sequences)
        result.append(std::move(sequence.ids));
    return result;
}
