#include "scan/Read.h"

#include "analysis/FlashFired.h"
#include "analysis/FrameStatistics.h"
#include "analysis/TechnicalAnalyzer.h"
#include "model/FilePath.h"
#include "scan/AnalysisDecode.h"
#include "scan/ReadMetadata.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace Intake {

namespace {

// The JPEG quality of scan previews on Qt's 0-100 scale, standing for 0.8 on the 0-1 scale.
constexpr int previewQuality = 80;

void measureFrame(const QImage &picture, const ImageProperties &properties, Photo &photo)
{
    const QImage raster = FrameStatistics::raster(picture);
    if (raster.isNull())
        return;
    const FrameStatistics::Measures m = FrameStatistics::measure(raster);
    photo.blocks = m.blocks;
    photo.sharpness = m.sharpness;
    photo.clipped = m.clipped;
    photo.monochrome = m.monochrome;
    photo.fingerprint = m.fingerprint;
    photo.technical = TechnicalAnalyzer::evidence(m.luminance, flashFired(properties.exif));
}

} // namespace

std::optional<QString> writePreview(const QImage &picture, const QString &file)
{
    // Written aside and renamed into place: the preview caches may read this file during a rescan.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("无法创建预览");
    // Encoded in memory first: a short write to the file (a full disk) must not pass as a whole preview.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(previewQuality);
    if (!writer.write(picture) || out.write(encoded) != encoded.size() || !out.commit()) {
        out.cancelWriting();
        return QStringLiteral("无法写入预览");
    }
    return std::nullopt;
}

Photo read(const InputPhoto &input, const QString &root, const QString &cache, int index, ShootingType type,
    bool refine, const ReadVision &vision)
{
    const QString file = QDir(root).filePath(input.path);
    Photo photo;
    photo.path = input.path;
    photo.size = input.size;
    photo.modified = input.modified;
    photo.rawCompanion = input.rawCompanion;

    const std::optional<QImage> picture = decodeForAnalysis(file);
    if (!picture || picture->isNull()) {
        photo.error = QStringLiteral("无法读取此 ") + FilePath::extension(input.path).toUpper()
            + QStringLiteral(" 文件");
        return photo;
    }

    const ImageProperties properties = readImageProperties(file).value_or(ImageProperties {});
    photo.captured = captureTime(properties);
    photo.camera = cameraText(properties);
    const QSize size = uprightSize(properties, picture->size());
    photo.width = size.width();
    photo.height = size.height();

    const QString previewName = QString::number(index) + QStringLiteral(".jpg");
    if (const auto failure = writePreview(*picture, QDir(cache).filePath(previewName))) {
        photo.error = *failure;
        return photo;
    }
    photo.preview = previewName;

    measureFrame(*picture, properties, photo);

    if (vision.inspect && worthInspecting(photo))
        vision.inspect(*picture, type, properties, photo);
    if (refine && vision.refineGroupEyes)
        vision.refineGroupEyes(photo, file);

    photo.topicRevision = currentTopicRevision;
    photo.portraitFramingChecked = type == ShootingType::portrait;
    return photo;
}

} // namespace Intake
