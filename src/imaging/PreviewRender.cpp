#include "imaging/PreviewRender.h"

#include "imaging/PreviewDisk.h"

namespace PreviewRender {

namespace {

// The decode of the scan-time preview or the original, and whether it goes to the disk cache.
struct Render {
    std::optional<QImage> picture;
    bool writeBack = false;
};

// Everything but the `fit` scan-time preview and disk hits, which are delivered as they are.
Render decodeFresh(const PreviewSource &source, PreviewSize size, const Decode &decode)
{
    const bool sameFile = source.scannedIsOriginal();
    if (size == PreviewSize::thumbnail && source.scanned) {
        if (std::optional<QImage> picture = decode(*source.scanned, longSide(size)))
            return { std::move(picture), !sameFile };
    }
    if (sameFile && size != PreviewSize::detail)
        return {}; // that file was tried already as the scan-time preview
    return { decode(source.original, longSide(size)), !sameFile };
}

// Views draw a preview many times, scaled and clipped: a grey picture (an 8-bit grey JPEG decodes as one)
// would be converted to colour in every such paint, on the window's thread, so it is converted once here.
std::optional<QImage> drawable(std::optional<QImage> picture)
{
    if (picture && picture->format() == QImage::Format_Grayscale8)
        return picture->convertToFormat(QImage::Format_RGB32);
    return picture;
}

} // namespace

void run(const PreviewSource &source, PreviewSize size, const QString &key, PreviewDisk &disk,
    const Decode &decode, const Deliver &deliver)
{
    const std::optional<QString> diskFile
        = source.scannedIsOriginal() ? std::nullopt : std::optional(disk.file(key));

    if (size == PreviewSize::fit && source.scanned) {
        if (std::optional<QImage> picture = decode(*source.scanned, longSide(size))) {
            deliver(drawable(std::move(picture)));
            return;
        }
    }
    if (diskFile) {
        if (std::optional<QImage> picture = disk.read(*diskFile, longSide(size))) {
            deliver(drawable(std::move(picture)));
            return;
        }
    }
    const Render render = decodeFresh(source, size, decode);
    deliver(drawable(render.picture));
    if (render.writeBack && render.picture && diskFile)
        disk.store(*render.picture, *diskFile, size == PreviewSize::detail);
}

} // namespace PreviewRender
