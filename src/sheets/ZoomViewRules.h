#pragma once

#include "imaging/PreviewSource.h"
#include "model/OriginalFile.h"
#include "model/Photo.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the zoom view decides from values: which original of a photo it shows for the chosen format and the
// preview source of it, the labels of its counter, fit button and size line, which neighbours it warms,
// and where it goes after excluding the photo shown.
//
// Thread contract: pure functions; any thread.
namespace ZoomViewRules {

// The first of the photo's originals (its own file, then its RAW + JPEG companion) whose extension,
// upper-cased, is `format`; the photo's own file without a format or without a match.
OriginalFile shownOriginal(const Photo &photo, const std::optional<QString> &format);

// The preview source of the original shown: the project's folder and its path, its date and size, the
// photo's fingerprint; the scan preview only when the original shown is the photo's own file (the scan
// read that one).
PreviewSource previewSource(const WeddingJob &job, const Photo &photo, const std::optional<QString> &format,
    const std::optional<QUrl> &scanPreview);

// The original's format as its buttons name it: its extension, upper-cased ("JPG", "DNG").
QString formatOf(const OriginalFile &original);

// "适应" at exactly 1, else the scale in per cent, rounded half away from zero, and "%" ("125%").
QString fitLabel(double scale);

// "i / n", and what assistive technology reads for it: "第 i 张，共 n 张".
QString counterText(int index, int count);
QString counterAccessibleName(int index, int count);

// "6000 × 4000 · CR3": the photo's pixel size and its format label.
QString sizeLine(const Photo &photo);

// The positions warmed around `index` in a list of `count`: +1, +2, −1, −2 in that order, those inside.
QList<int> neighbours(int index, int count);

// After the photo at `index` left the list: the list without it and the position then shown (the photo
// that followed, or the new last one). None when it was the only photo, or `index` lies outside.
struct Advance {
    QList<QString> ids;
    int index = 0;

    bool operator==(const Advance &) const = default;
};
std::optional<Advance> advanceWithout(const QList<QString> &ids, int index);

} // namespace ZoomViewRules
