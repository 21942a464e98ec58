#include "publish/WatermarkCache.h"

#include "imaging/Thumbnail.h"
#include "publish/SrgbPicture.h"

#include <QCache>

#include <cmath>
#include <limits>
#include <mutex>

namespace WatermarkCache {

namespace {

struct Cache {
    std::mutex mutex;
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

std::optional<QImage> image(const QString &path, double maxWidth)
{
    const QString entryKey = key(path, maxWidth);
    {
        const std::lock_guard lock(cache().mutex);
        if (const QImage *cached = cache().entries.object(entryKey))
            return *cached;
    }
    const std::optional<QImage> decoded = Intake::thumbnail(path, std::numeric_limits<int>::max());
    if (!decoded || decoded->isNull())
        return std::nullopt;
    QImage logo = srgbPicture(*decoded);
    const double factor = std::min(maxWidth / logo.width(), 1.0);
    const int width = std::max(int(std::lround(logo.width() * factor)), 1);
    const int height = std::max(int(std::lround(logo.height() * factor)), 1);
    if (width != logo.width() || height != logo.height())
        logo = logo.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (logo.isNull())
        return std::nullopt;
    const std::lock_guard lock(cache().mutex);
    cache().entries.insert(entryKey, new QImage(logo), std::max<qsizetype>(logo.sizeInBytes(), 1));
    return logo;
}

} // namespace WatermarkCache
