#include "scan/TechnicalRefresh.h"

#include "analysis/FlashFired.h"
#include "analysis/FrameStatistics.h"
#include "analysis/TechnicalAnalyzer.h"
#include "imaging/ImageSource.h"
#include "imaging/RawCascade.h"
#include "imaging/RawPhotos.h"
#include "imaging/Thumbnail.h"
#include "model/CancellationError.h"
#include "model/ScanPreview.h"

#include <QDir>
#include <QFileInfo>

namespace Intake {

namespace {

const QString refreshDone = QStringLiteral("照片识别更新完成");
// Frames this clipped and this soft are stamped without running the vision requests.
constexpr double hopelessClipped = 0.995;
constexpr double hopelessSharpness = 0.4;

std::optional<QImage> decode(const QString &file, const ImageSource *source)
{
    if (RawPhotos::extensions().contains(RawPhotos::pathExtension(file)))
        return RawPhotos::preview(file, source, ScanPreview::longSide);
    if (!source)
        return std::nullopt;
    return Intake::thumbnail(*source, ScanPreview::longSide);
}

TechnicalEvidence technicalEvidence(const QImage &picture, const ImageProperties &properties)
{
    const FrameStatistics::Measures measures = FrameStatistics::measure(FrameStatistics::raster(picture));
    TechnicalEvidence evidence;
    evidence.band = TechnicalAnalyzer::band(measures.luminance);
    evidence.smear = TechnicalAnalyzer::smear(measures.luminance);
    evidence.flashFired = flashFired(properties.exif);
    return evidence;
}

void refresh(Photo &photo, const WeddingJob &job, ShootingType type, const RefreshVision &vision)
{
    const QString file = QDir(job.root.toLocalFile()).filePath(photo.path);
    const std::optional<ImageSource> source = ImageSource::open(file);
    const std::optional<QImage> picture = decode(file, source ? &*source : nullptr);
    if (!picture || picture->isNull())
        return;
    const ImageProperties properties
        = source ? readImageProperties(file).value_or(ImageProperties {}) : ImageProperties {};

    if (!photo.technical)
        photo.technical = technicalEvidence(*picture, properties);

    if (!(photo.clipped > hopelessClipped && photo.sharpness < hopelessSharpness)) {
        const Photo before = photo;
        vision.inspect(*picture, type, properties, photo);
        if (photo.visionFailed) {
            // A transient vision failure must not wipe earlier topics and faces.
            photo = before;
            return;
        }
    }
    if (job.rules.inspectGroupFaces.value_or(false))
        vision.refineGroupEyes(photo, file);
    photo.topicRevision = currentTopicRevision;
    photo.portraitFramingChecked = job.shootingType == ShootingType::portrait;
}

} // namespace

bool needsRefresh(const WeddingJob &job, const Photo &photo, const RefreshVision &vision)
{
    if (photo.error)
        return false;
    return (job.rules.inspectGroupFaces.value_or(false) && vision.needsGroupEyes(photo)
               && photo.groupEyesChecked != true)
        || !photo.technical || photo.topicRevision != currentTopicRevision
        || (job.shootingType == ShootingType::portrait && photo.portraitFramingChecked != true);
}

WeddingJob refreshTechnical(WeddingJob job, const std::function<void(int, int, const QString &)> &progress,
    const std::function<bool()> &cancelled, const RefreshVision &vision)
{
    QList<int> selected;
    for (int i = 0; i < job.photos.size(); ++i) {
        if (needsRefresh(job, job.photos[i], vision))
            selected.append(i);
    }
    const ShootingType type = job.shootingType.value_or(ShootingType::wedding);
    const int total = int(selected.size());
    for (int k = 0; k < total; ++k) {
        if (cancelled())
            throw CancellationError();
        Photo &photo = job.photos[selected[k]];
        if (progress)
            progress(k, total, QFileInfo(photo.path).fileName());
        refresh(photo, job, type, vision);
    }
    if (cancelled())
        throw CancellationError();
    if (total > 0 && progress)
        progress(total, total, refreshDone);
    return job;
}

} // namespace Intake
