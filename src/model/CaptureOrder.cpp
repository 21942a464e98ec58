#include "model/CaptureOrder.h"

#include "model/NaturalOrder.h"
#include "model/WeddingJob.h"

#include <algorithm>
#include <limits>
#include <vector>

QList<qsizetype> captureOrder(const QList<Photo> &photos)
{
    // An undated photo sorts as if taken at the end of time, after every real capture time; equal keys
    // fall back to the paths, which keeps the order a strict one.
    struct Key {
        double time;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(photos.size()));
    for (qsizetype i = 0; i < photos.size(); ++i)
        keys.push_back({ photos[i].captured.value_or(std::numeric_limits<double>::infinity()), i });
    std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return naturalLess(photos[a.index].path, photos[b.index].path);
    });
    QList<qsizetype> order;
    order.reserve(photos.size());
    for (const Key &key : keys)
        order.append(key.index);
    return order;
}

QList<QString> orderedIDs(const WeddingJob &job)
{
    QList<QString> ids;
    if (job.photos.isEmpty()) {
        for (const PhotoGroup &group : job.groups)
            ids.append(group.photos);
        return ids;
    }
    ids.reserve(job.photos.size());
    for (const qsizetype index : captureOrder(job.photos))
        ids.append(job.photos[index].path);
    return ids;
}
