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

// Writes `bytes` as a new file in the folder open as `folder` and returns its name there. `reserve` hands
// out the name to take; the bytes go to a temporary file "sv-tmp-<UUID>" beside it, are flushed, and the
// file is moved to the name only when nothing is there, then the folder is flushed. When something took
// the name in the meantime, `reserve` is asked again. So a final name only ever holds a whole file, and
// never replaces one; nothing is written through a link. Throws PublishError `writeFailed` with the name
// it was writing to and the system's reason ("磁盘空间不足", "位置为只读" …); no temporary file is left
// then.
QString writeNew(const QByteArray &bytes, int folder, const std::function<QString()> &reserve);

} // namespace PublishOutput
