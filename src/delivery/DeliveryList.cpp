/*
 * Builds the CSV text in memory from the job and the run's outcome. deliveryList walks the groups,
 * their photos and the originals of each photo, looking up decisions by photo id and copies by
 * source path. The small functions above it turn single values into text, with an absent value
 * becoming an empty one. Row values pass through cell before they are joined, while the header is
 * added as it stands.
 */
#include "delivery/DeliveryOutcome.h"

#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTags.h"
#include "model/StoredDate.h"
#include "model/WeddingJob.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace Delivery {

namespace {

// The order of these titles must match the list of cells in deliveryList, which is matched to them
// by position alone.
const QString header
    = QStringLiteral("原片相对路径,照片名称,拍摄时间（相机）,尺寸,源文件字节,工作台状态,主题,星级,"
                     "颜色标记,自动建议,人工结论,原因,导出相对路径,SHA-256,决定来源,对照原片,替代的原片");

// Quoted, quotes doubled, and an apostrophe before a start a spreadsheet would take as a formula.
QString cell(QString value)
{
    // For example, =A"1 becomes "'=A""1", and an empty value becomes a pair of quotes.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\n");
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        value.prepend(u'\'');
    value.replace(u'"', QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

// The camera's clock as stored (read as UTC), to the second, without a zone.
QString captureTime(const std::optional<double> &captured)
{
    if (!captured)
        return {};
    // Floor, not a plain cast, keeps times before 1970 in their own second: a sum of -0.5 gives
    // -1, where a cast would give 0. A sum of 10.9 gives 10.
    const qint64 seconds = qint64(std::floor(*captured + StoredDate::unixEpochOffset));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString decisionText(const WeddingJob &job, const QString &id)
{
    const auto found = job.decisions.find(id);
    if (found == job.decisions.end())
        return {};
    switch (found->second) {
    case ManualChoice::keep:
        return QStringLiteral("确认交付");
    case ManualChoice::exclude:
        return QStringLiteral("确认排除");
    case ManualChoice::review:
        return QStringLiteral("送复核");
    }
    return {};
}

// A status other than keep and exclude is listed as review, so the column shows no further values.
QString statusText(GalleryStatus status)
{
    return status == GalleryStatus::keep || status == GalleryStatus::exclude
        ? rawValue(status)
        : rawValue(GalleryStatus::review);
}

// A manual replacement wins over the proposal's comparison reference. With neither, the text is
// empty.
QString comparedWith(const WeddingJob &job, const QString &id, const Proposal *proposal)
{
    if (job.manualReplacements) {
        const auto found = job.manualReplacements->find(id);
        if (found != job.manualReplacements->end())
            return found->second;
    }
    return proposal && proposal->comparisonReference ? *proposal->comparisonReference : QString();
}

} // namespace

QByteArray deliveryList(const WeddingJob &job, const Outcome &outcome)
{
    // The groups name photos by path, so the path is the key. The pointers lead into the job's own
    // list and stay valid because the job is not changed here.
    QHash<QString, const Photo *> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, &photo);

    QStringList lines { header };
    for (const PhotoGroup &group : job.groups) {
        for (const QString &id : group.photos) {
            const Photo *photo = photos.value(id);
            // An id without a photo gets no row, nor does a photo outside a given selection. Since
            // the walk follows the groups, a photo in no group is not listed.
            if (!photo || (outcome.specificIDs && !outcome.specificIDs->contains(id)))
                continue;
            const auto planned = outcome.plan.find(id);
            const Proposal *proposal = planned == outcome.plan.end() ? nullptr : &planned->second;
            QStringList topics;
            for (const Topic topic : tags(job, *photo))
                topics.append(rawValue(topic));
            const int stars = rating(job, id);
            std::optional<FinderColor> color;
            if (job.finderColors) {
                const auto found = job.finderColors->find(id);
                if (found != job.finderColors->end())
                    color = found->second;
            }
            // These two values are the same for all originals of the photo, so they are worked out
            // once.
            const QStringList photoCells {
                captureTime(photo->captured),
                QString::number(photo->width) + u'×' + QString::number(photo->height),
            };
            // A photo with a RAW and a JPEG gives two rows, which share the decision columns and
            // differ in path, size and copy columns.
            for (const OriginalFile &original : originals(*photo)) {
                if (!outcome.format.passes(original.path))
                    continue;
                const auto hash = outcome.attempt.hashes.find(original.path);
                // A recorded hash is what marks a file as delivered. Without one the row stays,
                // with export path and digest empty, so failed files and photos left out by their
                // status can still be seen in the list.
                const bool copied = hash != outcome.attempt.hashes.end();
                const QStringList cells {
                    original.path,
                    FilePath::lastComponent(exportPath(job, *photo, original.path)),
                    photoCells[0],
                    photoCells[1],
                    QString::number(original.size),
                    statusText(galleryStatus(job, *photo, outcome.plan)),
                    topics.join(u'、'),
                    stars == 0 ? QString() : QString::number(stars),
                    color ? rawValue(*color) : QString(),
                    proposal ? rawValue(proposal->state) : QString(),
                    decisionText(job, id),
                    proposal ? proposal->reason : QString(),
                    copied ? outcome.exportPaths.count(original.path) ? outcome.exportPaths.at(original.path)
                                                                      : QString()
                           : QString(),
                    copied ? hash->second : QString(),
                    origin(job, id, outcome.plan),
                    comparedWith(job, id, proposal),
                    replacedPhotos(job, id, outcome.plan).join(QStringLiteral(" | ")),
                };
                QStringList quoted;
                for (const QString &value : cells)
                    quoted.append(cell(value));
                lines.append(quoted.join(u','));
            }
        }
    }
    // The byte-order mark lets spreadsheet programs recognise UTF-8. Joining puts line ends only
    // between lines, so the last one is added here.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace Delivery
