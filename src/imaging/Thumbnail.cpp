#include "imaging/Thumbnail.h"

#include "imaging/ImageSource.h"
#include "imaging/RawCascade.h"
#include "imaging/RawPhotos.h"
#include "model/FileNameEncoding.h"

namespace Intake {

std::optional<QImage> thumbnail(const QString &path, int maxSize)
{
    // The RAW decoders open files by name, not through PictureFile: a name on disk that is not valid
    // UTF-8 is refused here for them as PictureFile refuses it for the others.
    if (FileNameEncoding::undecodable(path))
        return std::nullopt;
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
