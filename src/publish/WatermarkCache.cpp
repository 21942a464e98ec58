/*
 * Serves logos from one shared cache and decodes on a miss, with the mutex released meanwhile so
 * that calls for other logos can go on. image() marks the path as being decoded, runs the decode,
 * stores a good result and wakes the waiting calls. decodeLogo() is the default decode.
 */
#include "publish/WatermarkCache.h"

#include "imaging/ImageCompleteness.h"
#include "imaging/ImageGeometry.h"
#include "imaging/ImageSource.h"
#include "imaging/Thumbnail.h"
#include "publish/SrgbPicture.h"

#include <QCache>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace WatermarkCache {

namespace {

struct Cache {
    std::mutex mutex;
    std::condition_variable decodeEnded;
    // Holds paths rather than entry keys, so calls for two widths of one file also wait for each
    // other.
    QSet<QString> decoding; // logo paths a call is decoding now
    QCache<QString, QImage> entries { capacityBytes };
};

Cache &cache()
{
    static Cache shared;
    return shared;
}

} // namespace

QString key(const QString &path, double maxWidth)
{
    return path + u'#' + QString::number(std::llround(maxWidth));
}

QSize scaledSize(QSize upright, double maxWidth)
{
    // A 2000 × 1000 logo for a width of 300 gets the factor 0.15 and becomes 300 × 150.
    const double factor = std::min(maxWidth / upright.width(), 1.0);
    return { std::max(int(std::lround(upright.width() * factor)), 1),
        std::max(int(std::lround(upright.height() * factor)), 1) };
}

std::optional<QImage> decodeLogo(const QString &path, double maxWidth)
{
    const std::optional<ImageSource> source = ImageSource::open(path);
    // A JPEG cut short would draw with its missing part grey: no logo, as no source, is taken so.
    if (!source || !firstImageComplete(*source))
        return std::nullopt;
    const std::optional<QSize> upright = source->uprightSize();
    if (!upright)
        return std::nullopt;
    const QSize size = scaledSize(*upright, maxWidth);
    const std::optional<QImage> decoded = Intake::thumbnail(*source, longSide(size));
    if (!decoded || decoded->isNull())
        return std::nullopt;
    QImage logo = srgbPicture(*decoded);
    // The thumbnail is asked for by its long side alone, so its sides can differ from the computed
    // size.
    if (logo.size() != size)
        logo = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (logo.isNull())
        return std::nullopt;
    return logo;
}

std::optional<QImage> image(const QString &path, double maxWidth, const Decode &decode)
{
    const QString entryKey = key(path, maxWidth);
    Cache &shared = cache();
    std::unique_lock lock(shared.mutex);
    for (;;) {
        // The picture is copied under the lock, since a later insert may evict and delete the
        // cached object.
        if (const QImage *cached = shared.entries.object(entryKey))
            return *cached;
        if (!shared.decoding.contains(path))
            break;
        shared.decodeEnded.wait(lock);
    }
    shared.decoding.insert(path);
    // Runs on every way out with the lock held. Without it a decode that threw would leave the
    // path marked, and calls for that file would wait forever.
    const auto ended = qScopeGuard([&] {
        if (!lock.owns_lock())
            lock.lock(); // a decode that threw
        shared.decoding.remove(path);
        shared.decodeEnded.notify_all();
    });
    lock.unlock();
    std::optional<QImage> logo = decode(path, maxWidth);
    lock.lock();
    // The cache owns this separate copy and may delete it at once when it is larger than the whole
    // capacity; the returned logo stays valid.
    if (logo && !logo->isNull())
        shared.entries.insert(entryKey, new QImage(*logo), std::max<qsizetype>(logo->sizeInBytes(), 1));
    else
        logo.reset();
    return logo;
}

} // namespace WatermarkCache
