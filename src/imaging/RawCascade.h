#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class ImageSource;

// The RAW decoding cascade: a camera RAW file to an upright bitmap whose long side is at most a requested
// size, trying several decoders in a fixed order. Each stage is a function so that tests can stand in
// for it; every stage returns an upright bitmap (or nothing) and the cascade turns nothing itself.
// Stateless: any number of threads may run it at once, each call on its caller's thread.
namespace RawPhotos {

// A development of the whole RAW image and the long side, in pixels, of its full-size development.
struct RawDevelopment {
    QImage image;
    int nativeLongSide = 0;
};

// Path and requested long side in, bitmap out. An empty function is a stage that is not available.
using ImageStage = std::function<std::optional<QImage>(const QString &path, int maxSize)>;
using DevelopmentStage = std::function<std::optional<RawDevelopment>(const QString &path, int maxSize)>;

struct CascadeStages {
    // Run only when the caller has an image source. A preview stored inside the file, never a development.
    ImageStage embeddedPreview;
    // Run only with an image source: the image source's own development of the full RAW image. Linux has
    // no such source decoder; the in-process development runs as rawFilter instead.
    ImageStage sourceDevelopment;
    // The largest suitable JPEG stream found by walking the file's bytes.
    ImageStage embeddedJPEG;
    // The in-process RAW development, scaled by filterScale.
    DevelopmentStage rawFilter;
    // The file developed by LibRaw's command-line decoder run as a child process.
    ImageStage libRawPreview;
};

// Long side a result must reach to end the cascade early: 900 for requests of 901...1280, else maxSize.
int targetLongSide(int maxSize);

// Scale of the in-process development for a full development of the given long side: at most 1, computed
// in single precision.
float filterScale(int nativeLongSide, int maxSize);

// The decoders of this program: LibRaw's embedded preview, the JPEG walker, LibRaw's development and
// the child program beside the executable. `cancelled`, when given, keeps the child from being started
// once it answers true.
CascadeStages defaultStages(std::function<bool()> cancelled = {});

// The cascade. Nothing at once when the file fails recognizableContainer; `source` is the caller's image
// source on the same file, or null when it could not be opened (the cascade neither keeps nor closes it).
std::optional<QImage> preview(const QString &path, const ImageSource *source, int maxSize,
    const CascadeStages &stages = defaultStages());

} // namespace RawPhotos
