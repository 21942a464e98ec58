/*
 * Turns a photo, a chosen format and a list position into plain values for the zoom view, keeping
 * no state between calls. The preview source is built on whichever original the format picks, so
 * both follow the same choice.
 */
#include "sheets/ZoomViewRules.h"

#include "model/FilePath.h"
#include "model/PhotoOriginals.h"

#include <QDir>

#include <cmath>

namespace ZoomViewRules {

QString formatOf(const OriginalFile &original)
{
    return FilePath::extension(original.path).toUpper();
}

OriginalFile shownOriginal(const Photo &photo, const std::optional<QString> &format)
{
    const QList<OriginalFile> files = originals(photo);
    if (format) {
        for (const OriginalFile &file : files) {
            if (formatOf(file) == *format)
                return file;
        }
    }
    // Reached without a format or without a match. `first` needs a non-empty list, so `originals`
    // has to return at least one file.
    return files.first();
}

PreviewSource previewSource(const WeddingJob &job, const Photo &photo, const std::optional<QString> &format,
    const std::optional<QUrl> &scanPreview)
{
    const OriginalFile shown = shownOriginal(photo, format);
    const bool ownFile = shown.path == photo.path;
    return PreviewSource {
        .original = QDir(job.root.toLocalFile()).filePath(shown.path),
        .scanned = ownFile && scanPreview ? std::optional(scanPreview->toLocalFile()) : std::nullopt,
        .modified = shown.modified,
        .bytes = shown.size,
        .fingerprint = photo.fingerprint,
    };
}

QString fitLabel(double scale)
{
    // The comparison is exact: a scale of 1.001 counts as zoomed and reads "100%".
    if (scale == 1)
        return QStringLiteral("适应");
    return QString::number(std::llround(scale * 100)) + u'%';
}

QString counterText(int index, int count)
{
    return QStringLiteral("%1 / %2").arg(index + 1).arg(count);
}

QString counterAccessibleName(int index, int count)
{
    return QStringLiteral("第 %1 张，共 %2 张").arg(index + 1).arg(count);
}

QString sizeLine(const Photo &photo)
{
    return QStringLiteral("%1 × %2 · %3").arg(photo.width).arg(photo.height).arg(formatLabel(photo));
}

QList<int> neighbours(int index, int count)
{
    QList<int> positions;
    // The order here is the order of the result: index 0 of 3 gives 1, 2 and index 2 of 3 gives 1,
    // 0.
    for (const int offset : { +1, +2, -1, -2 }) {
        const int position = index + offset;
        if (position >= 0 && position < count)
            positions.append(position);
    }
    return positions;
}

std::optional<Advance> advanceWithout(const QList<QString> &ids, int index)
{
    // The only photo is refused here, because the clamp below would give −1 for it.
    if (index < 0 || index >= ids.size() || ids.size() == 1)
        return std::nullopt;
    QList<QString> remaining = ids;
    remaining.removeAt(index);
    // Of three photos, removing index 1 keeps 1, now the photo that followed; removing index 2
    // gives min(2, 1) = 1.
    return Advance { remaining, std::min(index, int(remaining.size()) - 1) };
}

} // namespace ZoomViewRules
