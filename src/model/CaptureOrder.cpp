#include "model/CaptureOrder.h"

#include "model/NaturalOrder.h"
#include "model/WeddingJob.h"

#include <algorithm>
#include <limits>
#include <vector>

QList<QString> orderedIDs(const WeddingJob &job)
{
    QList<QString> ids;
    if (job.photos.isEmpty()) {
        for (const PhotoGroup &group : job.groups)
            ids.append(group.photos);
        return ids;
    }
    // An undated photo sorts as if taken at the end of time, after every real capture time; equal keys
    // fall back to the paths, which keeps the order a strict one.
    struct Key {
        double time;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(job.photos.size()));
    for (qsizetype i = 0; i < job.photos.size(); ++i)
        keys.push_back({ job.photos[i].captured.value_or(std::numeric_limits<double>::infinity()), i });
    std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return naturalLess(job.photos[a.index].path, job.photos[b.index].path);
    });
    ids.reserve(job.photos.size());
    for (const Key &key : keys)
        ids.append(job.photos[key.index].path);
    return ids;
}
