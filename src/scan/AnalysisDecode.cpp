/*
 * Picks the decoding path for a photo and bounds the bitmap's size, refusing a standard picture
 * that fails its checks before any pixels are decoded for the thumbnail.
 */
#include "scan/AnalysisDecode.h"

#include "imaging/ImageCompleteness.h"
#include "imaging/ImageSource.h"
#include "imaging/RawPhotos.h"
#include "imaging/Thumbnail.h"
#include "model/ScanPreview.h"

namespace Intake {

std::optional<QImage> decodeForAnalysis(const QString &file)
{
    if (RawPhotos::isRaw(file))
        return thumbnail(file, ScanPreview::longSide);
    const std::optional<ImageSource> source = ImageSource::open(file);
    // The null test must stay first, as the later ones dereference `source`.
    if (!source || !source->type() || !RawPhotos::matchesStandardType(file, *source)
        || !firstImageComplete(*source))
        return std::nullopt;
    return thumbnail(*source, ScanPreview::longSide);
}

} // namespace Intake
