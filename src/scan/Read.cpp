#include "scan/Read.h"

#include "analysis/FlashFired.h"
#include "analysis/FrameStatistics.h"
#include "analysis/TechnicalAnalyzer.h"
#include "model/FileNameEncoding.h"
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

Photo unreadablePhoto(const InputPhoto &input)
{
    Photo photo;
    photo.path = input.path;
    photo.size = input.size;
    photo.modified = input.modified;
    photo.rawCompanion = input.rawCompanion;
    photo.error
        = QStringLiteral("无法读取此 ") + FilePath::extension(input.path).toUpper() + QStringLiteral(" 文件");
    return photo;
}

namespace {

// Each step catches what it throws (no memory, an exception of a decoding or vision library) and turns
// it into that step's own outcome.
Photo readSteps(const InputPhoto &input, const QString &root, const QString &cache, int index,
    ShootingType type, bool refine, const ReadVision &vision)
{
    const QString file = QDir(root).filePath(input.path);
    Photo photo = unreadablePhoto(input);

    std::optional<QImage> picture;
    ImageProperties properties;
    try {
        picture = decodeForAnalysis(file);
        if (!picture || picture->isNull()) {
            // Not the picture's fault: its name on disk is not valid UTF-8; renamed, it reads.
            if (FileNameEncoding::undecodable(file))
                photo.error = FileNameEncoding::undecodableText();
            return photo;
        }
        properties = readImageProperties(file).value_or(ImageProperties {});
    } catch (...) {
        return photo;
    }
    photo.error.reset();
    photo.captured = captureTime(properties);
    photo.camera = cameraText(properties);
    const QSize size = uprightSize(properties, picture->size());
    photo.width = size.width();
    photo.height = size.height();

    const QString previewName = QString::number(index) + QStringLiteral(".jpg");
    std::optional<QString> previewFailure;
    try {
        previewFailure = writePreview(*picture, QDir(cache).filePath(previewName));
    } catch (...) {
        previewFailure = QStringLiteral("无法写入预览");
    }
    if (previewFailure) {
        photo.error = *previewFailure;
        return photo;
    }
    photo.preview = previewName;

    measureFrame(*picture, properties, photo);

    if (vision.inspect && worthInspecting(photo)) {
        try {
            vision.inspect(*picture, type, properties, photo);
        } catch (...) {
            // The requests fail one by one inside the inspection; one that throws past it counts as a
            // failed inspection.
            photo.visionFailed = true;
        }
    }
    if (refine && vision.refineGroupEyes) {
        try {
            vision.refineGroupEyes(photo, file);
        } catch (...) {
            // No refined verdict: the faces keep what the inspection found.
        }
    }

    photo.topicRevision = currentTopicRevision;
    photo.portraitFramingChecked = type == ShootingType::portrait;
    return photo;
}

} // namespace

Photo read(const InputPhoto &input, const QString &root, const QString &cache, int index, ShootingType type,
    bool refine, const ReadVision &vision)
{
    try {
        return readSteps(input, root, cache, index, type, refine, vision);
    } catch (...) {
        return unreadablePhoto(input);
    }
}

} // namespace Intake
