/*
 * Sorts the frames into capture order, hashes each readable preview and compares it with the
 * hashes still within reach for the same camera. Because times never fall along the walk, a short
 * list per camera is enough. A frame that lacks metadata or a readable preview is counted but
 * joins no list. Cancellation leaves by exception, so no partial report gets out.
 */
#include "grouping/RetainedSimilarity.h"

#include "imaging/Thumbnail.h"
#include "model/CancellationError.h"
#include "model/FilePath.h"
#include "model/PlainTextOrder.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <bit>

namespace RetainedSimilarity {

namespace {

// Nine columns give eight neighbour comparisons a row, and eight rows of them fill the 64 bits of
// the hash.
constexpr int hashColumns = 9;
constexpr int hashRows = 8;

// A hashed frame kept for comparison with the later frames of its camera.
struct Hashed {
    QString id;
    double time = 0;
    quint64 hash = 0;
};

void checkCancelled(const std::function<bool()> &cancelled)
{
    if (cancelled && cancelled())
        throw CancellationError();
}

// Capture order: dated frames by time, undated ones after them; equal times (the undated among
// themselves included) by id.
bool earlier(const Frame &a, const Frame &b)
{
    if (a.captured != b.captured) {
        if (!a.captured || !b.captured)
            return bool(a.captured);
        return *a.captured < *b.captured;
    }
    return plainTextLess(a.id, b.id);
}

quint64 differenceHash(const QImage &picture)
{
    // Premultiplied pixels are composited on black, as drawing into an opaque grey bitmap would be.
    const QImage small = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(hashColumns, hashRows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    quint64 hash = 0;
    for (int y = 0; y < hashRows; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        // A row starting with greys 10, 20, 20, 5 starts with bits 1, 0, 0: equal neighbours count
        // as not darker.
        for (int x = 0; x + 1 < hashColumns; ++x)
            hash = (hash << 1) | (qGray(row[x]) < qGray(row[x + 1]) ? 1u : 0u);
    }
    return hash;
}

} // namespace

QString Report::summary() const
{
    QStringList parts { QStringLiteral("已检查 %1 张").arg(checked),
        QStringLiteral("%1 对相似画面").arg(pairs.size()) };
    if (missingPreview > 0)
        parts.append(QStringLiteral("%1 张本地预览缺失或不可读").arg(missingPreview));
    if (missingMetadata > 0)
        parts.append(QStringLiteral("%1 张缺少机身或时间").arg(missingMetadata));
    return parts.join(QStringLiteral(" · "));
}

std::optional<quint64> fingerprint(const QString &name, const QString &folder)
{
    if (name.isEmpty() || FilePath::lastComponent(name) != name)
        return std::nullopt;
    const QString extension = FilePath::extension(name).toLower();
    if (extension != QLatin1String("jpg") && extension != QLatin1String("jpeg"))
        return std::nullopt;
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo file(path);
    // The link needs its own test because exists() follows links and would accept one whose target
    // is there.
    if (file.isSymLink() || !file.exists())
        return std::nullopt;
    const std::optional<QImage> picture = Intake::thumbnail(path, thumbnailSide);
    if (!picture || picture->isNull())
        return std::nullopt;
    return differenceHash(*picture);
}

Report run(const QList<Frame> &frames, const QString &previewDirectory,
    const std::function<void(int processed)> &progress, const std::function<bool()> &cancelled,
    const std::function<bool(const QString &resolvedFolder)> &isLocal)
{
    checkCancelled(cancelled);
    // The canonical path is empty when the folder doesn't exist; the path as given is used then.
    const QString canonical = QFileInfo(previewDirectory).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? previewDirectory : canonical;
    // Settled once for the whole run. An empty isLocal counts as not local, so no preview is read.
    const bool local = isLocal && isLocal(folder);

    QList<Frame> ordered = frames;
    std::stable_sort(ordered.begin(), ordered.end(), earlier);

    Report report;
    QHash<QString, QList<Hashed>> recentByCamera;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        checkCancelled(cancelled);
        const Frame &frame = ordered[i];
        // Metadata is tested first, so a frame that fails both ways is counted once and its
        // preview is not opened.
        if (!frame.captured || frame.camera.isEmpty()) {
            ++report.missingMetadata;
        } else if (const auto hash = local ? fingerprint(frame.preview, folder) : std::nullopt; !hash) {
            ++report.missingPreview;
        } else {
            ++report.checked;
            const double time = *frame.captured;
            // With frames at 0, 5 and 12 s, the second is compared with the first; the third drops
            // the first, 12 s away, and is compared with the second, 7 s away. A gap of exactly 8
            // s still counts.
            QList<Hashed> recent;
            for (const Hashed &entry : recentByCamera.value(frame.camera)) {
                if (time - entry.time <= maxSeconds)
                    recent.append(entry);
            }
            checkCancelled(cancelled);
            for (const Hashed &entry : recent) {
                // XOR leaves a 1 wherever the hashes disagree: 1011 and 0010 give 1001, a distance
                // of 2.
                const int distance = std::popcount(entry.hash ^ *hash);
                if (distance <= maxDistance)
                    report.pairs.append({ entry.id, frame.id, time - entry.time, distance });
            }
            // Older entries are out of reach of every later frame, so they are dropped for good.
            recent.append({ frame.id, time, *hash });
            recentByCamera.insert(frame.camera, recent);
        }
        const int processed = int(i + 1);
        // 40 frames report 16, 32 and 40; 32 frames report 16 and 32, the last one once.
        if (progress && (processed % progressStep == 0 || processed == ordered.size()))
            progress(processed);
    }
    // Catches a cancel that arrives during the last frame, after the loop's own checks.
    checkCancelled(cancelled);
    return report;
}

} // namespace RetainedSimilarity
