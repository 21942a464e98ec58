#include "publish/PublishEngine.h"

#include "imaging/ImageCompleteness.h"
#include "imaging/ImageSource.h"
#include "imaging/RawPhotos.h"
#include "imaging/Thumbnail.h"
#include "model/FileNameEncoding.h"
#include "model/FilePath.h"
#include "publish/BlurredBackground.h"
#include "publish/PublishError.h"
#include "publish/SrgbPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace PublishEngine {

namespace {

// Draws the picture into the canvas at its placement. A picture shrunk on the way is first resampled
// with area filtering to its drawn size, so that detail doesn't alias as plain bilinear sampling would;
// an enlarged one is drawn with smooth filtering straight away.
void draw(QPainter &painter, const QImage &picture, Fit fit, const QList<PublishFaceBox> &faces, QSize canvas)
{
    const std::optional<QRectF> placed = placement(picture.size(), canvas, fit, faces);
    if (!placed)
        return;
    const QRectF target = flipped(*placed, canvas.height());
    const QSize drawn(
        std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    if (drawn.width() < picture.width() && drawn.height() < picture.height())
        painter.drawImage(target, picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter.drawImage(target, picture);
}

// The picture as the scan takes it: a JPEG cut short is refused rather than decoded with its missing
// part filled out grey.
std::optional<QImage> decodeWhole(const QString &path, int size)
{
    if (RawPhotos::isRaw(path))
        return Intake::thumbnail(path, size);
    const std::optional<ImageSource> source = ImageSource::open(path);
    if (!source || !firstImageComplete(*source))
        return std::nullopt;
    return Intake::thumbnail(*source, size);
}

} // namespace

QImage load(const QString &path, int maxPixelSize)
{
    if (FileNameEncoding::undecodable(path))
        throw PublishError(PublishError::Kind::undecodableName, FilePath::lastComponent(path));
    const int size = std::clamp(maxPixelSize, minimumLoadSize, maximumLoadSize);
    const std::optional<QImage> picture = decodeWhole(path, size);
    if (!picture || picture->isNull())
        throw PublishError(PublishError::Kind::unreadable, FilePath::lastComponent(path));
    return srgbPicture(*picture);
}

QImage render(const QImage &picture, const PublishSpec &spec, const PublishSettings &settings,
    const QList<PublishFaceBox> &faces)
{
    const QSize size(spec.width, spec.height);
    QImage canvas(size.isEmpty() ? QSize() : size, QImage::Format_RGB32);
    if (canvas.isNull())
        throw PublishError(PublishError::Kind::renderFailed, QStringLiteral("无法创建画布"));
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHints(
        QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    switch (settings.fit) {
    case PublishFit::fill:
        draw(painter, picture, Fit::cover, faces, size);
        break;
    case PublishFit::fit:
        draw(painter, picture, Fit::contain, {}, size);
        break;
    case PublishFit::blur:
        if (const std::optional<QImage> background = blurredBackground(picture, size))
            painter.drawImage(QPointF(0, 0), *background);
        else
            draw(painter, picture, Fit::cover, faces, size);
        draw(painter, picture, Fit::contain, {}, size);
        break;
    }
    drawWatermark(settings.watermark, painter, size);
    painter.end();
    return canvas;
}

} // namespace PublishEngine
