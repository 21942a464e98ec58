// The program's own decoders wired into the RAW cascade's stages.

#include "imaging/EmbeddedJpeg.h"
#include "imaging/ImageGeometry.h"
#include "imaging/ImageSource.h"
#include "imaging/RawCascade.h"
#include "imaging/RawDecoderProcess.h"
#include "platform/raw/RawFilter.h"

#include <cmath>

namespace RawPhotos {

namespace {

// LibRaw's copy of the camera's preview, turned by the RAW's orientation (the preview has none of its own).
std::optional<QImage> libRawEmbeddedPreview(const QString &path, int maxSize)
{
    const std::optional<RawFilter::EmbeddedPreview> preview = RawFilter::embeddedPreview(path);
    if (!preview || maxSize < 1)
        return std::nullopt;
    const std::optional<QImage> stored = preview->jpeg.isEmpty()
        ? std::optional<QImage>(shrinkToFit(preview->bitmap, maxSize))
        : ImageSource::fromData(preview->jpeg).thumbnailAsStored(maxSize);
    if (!stored)
        return std::nullopt;
    return applyOrientation(*stored, preview->orientation);
}

// LibRaw's in-process development, scaled by filterScale of its full-size long side.
std::optional<RawDevelopment> libRawDevelopment(const QString &path, int maxSize)
{
    if (maxSize < 1)
        return std::nullopt;
    const std::optional<RawFilter::Development> development = RawFilter::develop(path, maxSize);
    if (!development)
        return std::nullopt;
    const int native = longSide(development->nativeSize);
    const int scaledLongSide = int(std::lround(double(native) * filterScale(native, maxSize)));
    return RawDevelopment { shrinkToFit(development->image, qMax(1, scaledLongSide)), native };
}

} // namespace

CascadeStages defaultStages(std::function<bool()> cancelled)
{
    CascadeStages stages;
    stages.embeddedPreview = libRawEmbeddedPreview;
    stages.embeddedJPEG = embeddedJPEG;
    stages.rawFilter = libRawDevelopment;
    stages.libRawPreview = [cancelled = std::move(cancelled)](const QString &path, int maxSize) {
        RawDecoderProgram program;
        program.cancelled = cancelled;
        return libRawPreview(path, maxSize, program);
    };
    return stages;
}

} // namespace RawPhotos
