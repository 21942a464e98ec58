/*
 * Brings already scanned photos up to date without a new scan: it selects the records whose
 * evidence, topic revision or checks are outdated, decodes their source files again and fills in
 * what is missing. Photos are handled one after another on the calling thread, in a copy of the
 * job that is returned only if no cancellation was seen. A photo whose decoding or inspection
 * fails keeps its old stamps, so a later run can select it again.
 */
#include "scan/TechnicalRefresh.h"

#include "analysis/FlashFired.h"
#include "analysis/FrameStatistics.h"
#include "analysis/TechnicalAnalyzer.h"
#include "model/CancellationError.h"
#include "model/EffectiveRules.h"
#include "model/FilePath.h"
#include "scan/AnalysisDecode.h"

#include <QDir>

namespace Intake {

namespace {

const QString refreshDone = QStringLiteral("照片识别更新完成");

std::optional<TechnicalEvidence> technicalEvidence(const QImage &picture, const ImageProperties &properties)
{
    const QImage raster = FrameStatistics::raster(picture);
    if (raster.isNull())
        return std::nullopt;
    return TechnicalAnalyzer::evidence(
        FrameStatistics::measure(raster).luminance, flashFired(properties.exif));
}

void refresh(Photo &photo, const WeddingJob &job, ShootingType type, const RefreshVision &vision)
{
    const QString file = QDir(job.root.toLocalFile()).filePath(photo.path);
    const std::optional<QImage> picture = decodeForAnalysis(file);
    if (!picture || picture->isNull())
        return;
    const ImageProperties properties = readImageProperties(file).value_or(ImageProperties {});

    if (!photo.technical)
        photo.technical = technicalEvidence(*picture, properties);

    if (worthInspecting(photo)) {
        // Copied after the technical evidence is filled in, so restoring it after a failed
        // inspection keeps that evidence.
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
    return needsRefresh(photo, job.rules, type(job), vision.needsGroupEyes);
}

bool needsRefresh(const Photo &photo, const Rules &rules, ShootingType type,
    const std::function<bool(const Photo &photo)> &needsGroupEyes)
{
    if (photo.error)
        return false;
    // The rule is tested first, so needsGroupEyes is called only when the rule is on and may be
    // empty otherwise.
    return (rules.inspectGroupFaces.value_or(false) && needsGroupEyes(photo)
               && photo.groupEyesChecked != true)
        || !photo.technical || photo.topicRevision != currentTopicRevision
        || (type == ShootingType::portrait && photo.portraitFramingChecked != true);
}

WeddingJob refreshTechnical(WeddingJob job, const std::function<void(int, int, const QString &)> &progress,
    const std::function<bool()> &cancelled, const RefreshVision &vision)
{
    // Chosen before any photo changes, so the total stays fixed: with 3 selected, progress reports
    // 0, 1 and 2 of 3, then 3 of 3 at the end.
    QList<int> selected;
    for (int i = 0; i < job.photos.size(); ++i) {
        if (needsRefresh(job, job.photos[i], vision))
            selected.append(i);
    }
    const ShootingType shootingType = type(job);
    const int total = int(selected.size());
    for (int k = 0; k < total; ++k) {
        if (cancelled())
            throw CancellationError();
        Photo &photo = job.photos[selected[k]];
        if (progress)
            progress(k, total, FilePath::lastComponent(photo.path));
        refresh(photo, job, shootingType, vision);
    }
    // A cancellation during the last photo still throws, so the completion text isn't reported for
    // it.
    if (cancelled())
        throw CancellationError();
    if (total > 0 && progress)
        progress(total, total, refreshDone);
    return job;
}

} // namespace Intake
