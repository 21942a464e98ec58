#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Encoding and writing one output file. Thread contract: free functions, any thread, several at once.
namespace PublishOutput {

// The JPEG quality a run writes with: the settings' quality clamped to 0.4 … 1.0, times 100, rounded.
int jpegQuality(double quality);

// The bitmap as a baseline JPEG of one image, upright, RGB, at `jpegQuality(quality)`: the picture and
// nothing else (no Exif, GPS, XMP, colour profile or comment).
QByteArray encodeJpeg(const QImage &image, double quality);

// Writes `bytes` as a new file and returns its path. `reserve` hands out the path to take; the bytes
// go to a temporary file "sv-tmp-<UUID>" beside it, are flushed, and the file is moved to the path only
// when nothing is there, then the folder is flushed. When something took the path in the meantime,
// `reserve` is asked again. So a final name only ever holds a whole file, and never replaces one.
// Throws PublishError `writeFailed` with the name of the path it was writing to; no temporary file is
// left then.
QString writeNew(const QByteArray &bytes, const std::function<QString()> &reserve);

} // namespace PublishOutput
