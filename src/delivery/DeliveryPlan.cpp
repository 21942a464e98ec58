/*
 * Decides which files a delivery copies and under which names. choosePhotos comes first, and its
 * two lists go to planCopies, which turns each photo into entries of source and destination.
 * Conflicts and requests that cannot be met throw, so the caller gets a complete plan or none.
 * Names are compared through nameKey, while the destinations keep their own spelling.
 */
#include "delivery/DeliveryPlan.h"

#include "delivery/XMPIndex.h"
#include "imaging/RawPhotos.h"
#include "model/CaptureOrder.h"
#include "model/CullError.h"
#include "model/EffectiveRules.h"
#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace Delivery {

QString nameKey(const QString &name)
{
    // "IMG_1.JPG" and "img_1.jpg" give one key, as do an accented letter stored whole and the same
    // letter stored with a separate mark. A file system that ignores such differences would put
    // both files in one place.
    return name.normalized(QString::NormalizationForm_C).toLower();
}

QString sidecarDestination(const QString &destination)
{
    // "已筛选/A.CR3" and "已筛选/A.NEF" both give "已筛选/A.xmp", which is why planCopies has to look for
    // clashes.
    return FilePath::withoutExtension(destination) + QStringLiteral(".xmp");
}

DeliveryChoice choosePhotos(
    const WeddingJob &job, const ExportOptions &options, const ExportServices &services)
{
    DeliveryChoice choice;
    // A stored plan is used even when a proposal service is present.
    if (job.plan)
        choice.plan = *job.plan;
    else if (services.propose)
        choice.plan = services.propose(job);
    else
        throw std::logic_error("a delivery of a job without a plan needs the proposal service");
    for (const QString &id : orderedIDs(job)) {
        // A given selection overrides the status: even an excluded photo counts as kept, and the
        // review list stays empty. Walking the ordered ids, not the selection, keeps the order and
        // drops ids the job does not list.
        if (options.specificIDs) {
            if (options.specificIDs->contains(id))
                choice.kept.append(id);
            continue;
        }
        const GalleryStatus status = galleryStatus(job, id, choice.plan);
        if (status == GalleryStatus::keep)
            choice.kept.append(id);
        else if (status == GalleryStatus::review && options.includeReview)
            choice.review.append(id);
    }
    if (choice.kept.isEmpty() && choice.review.isEmpty())
        throw CullError(QStringLiteral("当前没有可导出的照片。"));
    if (!options.specificIDs) {
        const Rules rules = effectiveRules(job);
        // Photos for review do not count: with a cap of 300, 300 kept and 40 for review pass,
        // while 301 kept throw.
        if (rules.quantity == QuantityMode::cap && choice.kept.size() > rules.count)
            throw CullError(QStringLiteral("当前 ") + QString::number(choice.kept.size())
                + QStringLiteral(" 张，超过上限 ") + QString::number(rules.count)
                + QStringLiteral(" 张。请调整选片或上限。"));
    }
    return choice;
}

CopyPlan planCopies(const WeddingJob &job, const DeliveryChoice &choice, const ExportOptions &options,
    const QString &keptFolder, XMPIndex &sidecars)
{
    QHash<QString, const Photo *> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, &photo);

    CopyPlan plan;
    // Both walks share these sets. Sidecar names have their own because a RAW claims its name even
    // when no sidecar is found.
    QSet<QString> exportNames, sidecarNames;
    const auto walk = [&](const QList<QString> &ids, const QString &folder) {
        for (const QString &id : ids) {
            const Photo *photo = photos.value(id);
            // Skipping the photo would deliver less than was chosen without telling, so the whole
            // plan is refused.
            if (!photo || photo->error)
                throw CullError(QStringLiteral("无法复制 ") + id + u'。');
            for (const OriginalFile &original : originals(*photo)) {
                if (!options.format.passes(original.path))
                    continue;
                const QString destination = folder + u'/' + exportPath(job, *photo, original.path);
                const QString key = nameKey(destination);
                if (exportNames.contains(key))
                    throw CullError(QStringLiteral("导出文件名冲突：") + destination
                        + QStringLiteral("。请在项目中调整重名的照片。"));
                exportNames.insert(key);
                plan.exportPaths[original.path] = destination;
                plan.entries.append({ id, original, destination });

                if (!options.copyExistingXMP || !RawPhotos::isRaw(original.path))
                    continue;
                const QString sidecarPath = sidecarDestination(destination);
                const QString sidecarKey = nameKey(sidecarPath);
                // Asked before the insertion, or each RAW would find the name claimed by itself.
                const bool claimed = sidecarNames.contains(sidecarKey);
                sidecarNames.insert(sidecarKey);
                const std::optional<OriginalFile> sidecar = sidecars.sidecar(original, job.root, false);
                // Two RAWs may share a sidecar name as long as neither has a sidecar. If the first
                // had one, its name is already in exportNames; if only the second has one, the
                // other test catches it.
                if (claimed && (exportNames.contains(sidecarKey) || sidecar))
                    throw CullError(QStringLiteral("多个 RAW 的 XMP 导出名称冲突：") + sidecarPath
                        + QStringLiteral("。请调整照片名称。"));
                if (sidecar) {
                    exportNames.insert(sidecarKey);
                    plan.entries.append({ std::nullopt, *sidecar, sidecarPath });
                }
            }
        }
    };
    walk(choice.kept, keptFolder);
    walk(choice.review, QStringLiteral("待复核"));
    // The chosen photos may have no original that passes the format.
    if (plan.entries.isEmpty())
        throw CullError(QStringLiteral("所选照片中没有这种格式的原片。"));
    return plan;
}

} // namespace Delivery
