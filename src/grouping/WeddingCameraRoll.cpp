/*
 * Dated photos are gathered as pointers, grouped by camera source and copied into one list per
 * group, which is then sorted by time. The finished rolls are put in order through a list of
 * indexes, which keeps them matched with their source keys.
 */
#include "grouping/WeddingCameraRoll.h"

#include "grouping/CameraSource.h"
#include "model/Photo.h"
#include "model/PlainTextOrder.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <numeric>

namespace WeddingCameraRoll {

bool chronological(const Photo &a, const Photo &b)
{
    // Two undated photos also compare equal here, so the path decides between them.
    if (a.captured == b.captured)
        return plainTextLess(a.path, b.path);
    // Infinity rather than a far date keeps the order strict for any stored time.
    constexpr double undated = std::numeric_limits<double>::infinity();
    return a.captured.value_or(undated) < b.captured.value_or(undated);
}

QList<QList<Photo>> ordered(const QList<Photo> &photos)
{
    QList<const Photo *> dated;
    for (const Photo &photo : photos) {
        if (photo.captured)
            dated.append(&photo);
    }
    QList<QList<Photo>> rolls;
    QList<CameraSource> keys;
    for (const QList<const Photo *> &group : groupBySource(dated)) {
        QList<Photo> &roll = rolls.emplaceBack();
        for (const Photo *photo : group)
            roll.append(*photo);
        std::stable_sort(roll.begin(), roll.end(), chronological);
        // `keys` runs parallel to `rolls`; sorting either list directly would break the pairing
        // that the comparison below needs.
        keys.append(cameraSource(*group.front()));
    }

    QList<qsizetype> order(rolls.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        // Dereferencing is valid because undated photos were dropped above, and after sorting the
        // front photo is the roll's earliest.
        const double first = *rolls[a].front().captured, second = *rolls[b].front().captured;
        if (first != second)
            return first < second;
        if (const int camera = plainTextCompare(keys[a].camera, keys[b].camera))
            return camera < 0;
        return plainTextLess(keys[a].folder, keys[b].folder);
    });
    QList<QList<Photo>> result;
    result.reserve(rolls.size());
    // `order` names each roll exactly once, so none is moved from twice.
    for (const qsizetype roll : order)
        result.append(std::move(rolls[roll]));
    return result;
}

} // namespace WeddingCameraRoll
