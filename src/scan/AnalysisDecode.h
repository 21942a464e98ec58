#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace Intake {

// The one decode of a photo's original that its analysis measures, shared by the read of a scan and the
// technical refresh so that both see the same bitmap: upright, its long side at most
// ScanPreview::longSide. RAW files (by extension) go through the RAW cascade; a standard picture is
// decoded only when its content matches its extension and its first image is stored whole, so a JPEG
// cut short gives nothing rather than a frame filled out with grey. Nothing when the file is missing or
// unreadable, or its name on disk is not valid UTF-8. Reads the file only; any thread.
std::optional<QImage> decodeForAnalysis(const QString &file);

} // namespace Intake
