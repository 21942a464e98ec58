#pragma once

#include "model/Photo.h"
#include "model/WeddingJob.h"

#include "GroupingFixtures.h"

#include <QHash>
#include <QList>
#include <QString>

#include <limits>

// Small photo records for the similarity tests: the readable 6000 x 4000 frame of GroupingFixtures.h with
// structured colour blocks, a fingerprint and an optional face, so that a test changes only what it is
// about.
namespace Fixtures {

inline constexpr quint64 fingerprint = 0x0F0F'3C3C'A5A5'6996ULL;

// 64 cells with clear structure: cell sums range far beyond 96, every value stays within 40 to 180 so
// that a shift of +-40 levels stays on the 0 to 255 scale.
inline QList<int> blocks()
{
    QList<int> values;
    for (int k = 0; k < 64; ++k) {
        const int row = k / 8, column = k % 8;
        values << 40 + (row * 17 + column * 5) % 140 << 60 + (column * 23) % 120
               << 80 + (row * 13 + k % 3 * 9) % 100;
    }
    return values;
}

// Every value moved by `delta` levels.
inline QList<int> shifted(QList<int> values, int delta)
{
    for (int &value : values)
        value += delta;
    return values;
}

// A stored list at the limits of an int: every difference and sum overflows 32 bits.
inline QList<int> extremeBlocks(bool high)
{
    QList<int> values;
    for (int i = 0; i < 192; ++i)
        values << ((i % 2 == 0) == high ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
    return values;
}

// A readable frame with that structure and a fingerprint.
inline Photo shot(
    const QString &path, std::optional<double> captured, const QString &camera = QStringLiteral("Z9 3001"))
{
    Photo photo = frame(path, captured, camera);
    photo.fingerprint = fingerprint;
    photo.blocks = blocks();
    return photo;
}

// A face box (origin bottom-left) with a known appearance hash, looking straight at the camera.
inline Face face(
    double x, double y, double w, double h, std::optional<quint64> appearance = 0x1234'5678'9ABC'DEF0ULL)
{
    Face result;
    result.x = x;
    result.y = y;
    result.w = w;
    result.h = h;
    result.appearance = appearance;
    result.yaw = 0;
    result.pitch = 0;
    result.eyeOpenness = 0.3;
    return result;
}

// The photos keyed by path; the first record of a path wins, as in every lookup of the job.
inline QHash<QString, Photo> byID(const QList<Photo> &photos)
{
    QHash<QString, Photo> lookup;
    for (const Photo &photo : photos) {
        if (!lookup.contains(photo.path))
            lookup.insert(photo.path, photo);
    }
    return lookup;
}

} // namespace Fixtures
