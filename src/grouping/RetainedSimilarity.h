#pragma once

#include "grouping/LocalVolume.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The similar-frame check among the photos the photographer keeps: every pair of kept frames from one
// camera taken at most 8 s apart whose scan previews look alike (a fresh difference hash of each preview,
// at most 10 differing bits). The check reads the previews only; it never changes the job.
//
// Threads: `run` works on its caller's background thread, one preview after another, and calls
// `progress` and `cancelled` in line on that thread. Nothing is kept between runs.
// Units: capture times are seconds since 2001-01-01 UTC; distances are counts of differing hash bits.
namespace RetainedSimilarity {

// Frames at most this many seconds apart are compared...
inline constexpr double maxSeconds = 8;
// ... and pair when their hashes differ in at most this many bits.
inline constexpr int maxDistance = 10;
// Long side of the thumbnail each preview is decoded to before it is hashed.
inline constexpr int thumbnailSide = 144;
// Progress is reported after every this many frames, and after the last.
inline constexpr int progressStep = 16;

// One kept photo.
struct Frame {
    QString id; // the photo id (its path)
    QString camera; // its camera text; may be empty
    std::optional<double> captured;
    QString preview; // its scan preview's file name, inside the preview folder

    bool operator==(const Frame &) const = default;
};

// Two similar frames: `left` taken before `right`, `seconds` apart (0 to 8), hashes `distance` bits
// apart (0 to 10).
struct Pair {
    QString left;
    QString right;
    double seconds = 0;
    int distance = 0;

    bool operator==(const Pair &) const = default;
};

// Every frame is counted in exactly one of the three counters.
struct Report {
    QList<Pair> pairs; // ordered by the later frame, then by the earlier one, both in capture order
    int checked = 0; // frames whose preview was hashed
    int missingPreview = 0; // frames with camera and capture time whose preview couldn't be read
    int missingMetadata = 0; // frames without a capture time or with an empty camera text

    // "已检查 120 张 · 3 对相似画面", then " · N 张本地预览缺失或不可读" and " · N 张缺少机身或时间" when
    // those counts are above zero.
    QString summary() const;

    bool operator==(const Report &) const = default;
};

// The 64-bit difference hash of the preview `name` in `folder`: the picture decoded upright at most 144
// pixels long, stretched to 9 × 8 grey pixels; per row from the top, per neighbouring pair from the
// left, the bit is 1 when the left pixel is strictly darker; the first bit is the most significant.
// Nothing when the name is empty or holds a folder part, its extension is not jpg or jpeg (any case),
// the file is a symbolic link or missing, or it doesn't decode. Reads the one file, caches nothing.
std::optional<quint64> fingerprint(const QString &name, const QString &folder);

// Checks the frames against the previews in `previewDirectory` (a local path). Symbolic links in that
// path are resolved first; when `isLocal` says the resolved folder is not on a local volume, no file is
// read and every frame with camera and capture time counts as a missing preview.
// Frames are walked in capture order (undated last; equal times by id in plain text order); each
// hashed frame is compared with every earlier hashed frame of its camera text at most 8 s before it.
// `progress` gets the number of frames processed after every 16th frame and after the last (never for
// an empty list). Throws CancellationError when `cancelled` answers true at the start, before a frame,
// before a frame's comparisons or at the end; nothing is returned then.
Report run(const QList<Frame> &frames, const QString &previewDirectory,
    const std::function<void(int processed)> &progress, const std::function<bool()> &cancelled,
    const std::function<bool(const QString &resolvedFolder)> &isLocal = LocalVolume::isLocal);

} // namespace RetainedSimilarity
