#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

// What every view asks the preview caches for: which picture of which photo, at which of three sizes.

// The three preview sizes, by the long side in pixels: `thumbnail` 540, `fit` 1280, `detail` 4800.
enum class PreviewSize { thumbnail, fit, detail };

// The long side of a preview size in pixels.
int longSide(PreviewSize size);

// One photo's file and what identifies the file's current content. A plain value; equality and hashing
// cover all five fields.
struct PreviewSource {
    QString original; // path of the camera original (or the chosen member of a RAW+JPEG pair)
    std::optional<QString> scanned; // path of the 1280-pixel scan-time preview, when known
    double modified = 0; // modification time of the original, seconds since 2001-01-01 00:00:00 UTC
    qint64 bytes = 0; // byte size of the original
    quint64 fingerprint = 0; // the photo's 64-bit difference-hash fingerprint

    bool operator==(const PreviewSource &) const = default;

    // The preview key: the long side, the bit pattern of `modified` as an unsigned decimal, `bytes`,
    // `fingerprint` and the original's path, joined by "|" ("540|4607182418800017408|1024|255|/a/b.jpg").
    // `scanned` is not part of it. Pure; any thread.
    QString key(PreviewSize size) const;

    // Whether the scan-time preview is the original file itself.
    bool scannedIsOriginal() const { return scanned && *scanned == original; }
};

size_t qHash(const PreviewSource &source, size_t seed = 0);
