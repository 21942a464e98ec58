/*
 * Runs the decoder stages in turn and returns the first picture big enough for the request, else
 * the largest one seen. Requests up to 1280 accept a source development or an embedded JPEG of
 * whatever size, and try that JPEG before the in-process development. Larger requests develop
 * first and use the JPEG as a fallback. The child decoder comes last.
 */
#include "imaging/RawCascade.h"

#include "imaging/ImageGeometry.h"
#include "imaging/RawPhotos.h"

namespace RawPhotos {

namespace {

// The largest result so far; on an equal long side the earlier one stays.
class Best {
public:
    void remember(const QImage &image)
    {
        if (!m_image || longSide(image.size()) > longSide(m_image->size()))
            m_image = image;
    }
    const std::optional<QImage> &image() const { return m_image; }

private:
    std::optional<QImage> m_image;
};

std::optional<QImage> run(const ImageStage &stage, const QString &path, int maxSize)
{
    if (!stage)
        return std::nullopt;
    return stage(path, maxSize);
}

} // namespace

int targetLongSide(int maxSize)
{
    // A request for 1280 is content with 900, while one for 1281 needs the full 1281.
    return maxSize >= 901 && maxSize <= 1280 ? 900 : maxSize;
}

float filterScale(int nativeLongSide, int maxSize)
{
    // The inner maximum prevents a division by zero; a native side of 1000 asked for 1280 stays at
    // scale 1.
    return qMin(1.0f, float(maxSize) / float(qMax(1, nativeLongSide)));
}

std::optional<QImage> preview(
    const QString &path, const ImageSource *source, int maxSize, const CascadeStages &stages)
{
    if (!recognizableContainer(path))
        return std::nullopt;
    const int target = targetLongSide(maxSize);
    const bool smallRequest = maxSize <= 1280;
    Best best;

    if (source) {
        if (auto embedded = run(stages.embeddedPreview, path, maxSize)) {
            if (longSide(embedded->size()) >= target)
                return embedded;
            best.remember(*embedded);
        }
        if (auto developed = run(stages.sourceDevelopment, path, maxSize)) {
            if (smallRequest)
                return developed;
            best.remember(*developed);
            if (longSide(developed->size()) >= maxSize)
                return developed;
        }
    }

    if (smallRequest) {
        if (auto jpeg = run(stages.embeddedJPEG, path, maxSize))
            return jpeg;
    }

    if (stages.rawFilter) {
        if (auto development = stages.rawFilter(path, maxSize)) {
            // A picture up to two pixels short still passes, and a small sensor isn't asked for
            // more than it has: native 3000 with maxSize 4800 needs 2998.
            const int needed = qMin(maxSize, development->nativeLongSide) - 2;
            if (longSide(development->image.size()) >= needed)
                return development->image;
            best.remember(development->image);
        }
    }

    if (!smallRequest) {
        if (auto jpeg = run(stages.embeddedJPEG, path, maxSize)) {
            best.remember(*jpeg);
            if (longSide(jpeg->size()) >= maxSize)
                return jpeg;
        }
    }

    auto child = run(stages.libRawPreview, path, maxSize);
    // An earlier picture that was too small still beats nothing; this is empty when no stage gave
    // one.
    if (!child)
        return best.image();
    best.remember(*child);
    if (longSide(child->size()) >= target)
        return child;
    return best.image();
}

} // namespace RawPhotos
