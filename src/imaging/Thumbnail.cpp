#include "imaging/Thumbnail.h"

#include "imaging/ImageSource.h"
#include "imaging/RawCascade.h"
#include "imaging/RawPhotos.h"

namespace Intake {

std::optional<QImage> thumbnail(const QString &path, int maxSize)
{
    const std::optional<ImageSource> source = ImageSource::open(path);
    if (RawPhotos::isRaw(path))
        return RawPhotos::preview(path, source ? &*source : nullptr, maxSize);
    if (!source)
        return std::nullopt;
    return thumbnail(*source, maxSize);
}

std::optional<QImage> thumbnail(const ImageSource &source, int maxSize)
{
    return source.thumbnail(maxSize);
}

} // namespace Intake
