#pragma once

#include "delivery/XMPLabelPreset.h"
#include "model/FinderColor.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

// Rewrites a JPEG file's XMP segment (an APP1 segment opening with the XMP identifier) and copies every
// other byte unchanged; the compressed image is never decoded. The existing packet is edited through
// ExportXMP::updated, so other applications' metadata in it survives; a file without one gets a new
// segment after its last APP0 or non-XMP APP1 segment (after JFIF and Exif, before the tables), or
// straight after the start-of-image marker when it has none.
//
// The header is walked with the program's one marker walker (JpegMarkers::walk) down to the first
// scan. Where a write could hide the photographer's metadata it refuses rather than guess: a header the
// walker rejects (a length below 2, a segment past the end, a missing marker, no scan) is not a valid
// JPEG, and a second XMP segment in the header is a structure that can't be updated losslessly, as is
// a packet after a multi-picture (MPF) segment whose length would change: the further pictures stored
// after the end of the image are found by offsets counted from that segment. Extended
// XMP segments ("http://ns.adobe.com/xmp/extension/") are other APP1 segments and stay as they are.
// Before it is returned the new file is walked again: exactly one XMP segment, every byte around it
// equal to the input's, its packet holding the new values.
//
// Thread contract: pure; no file access; safe from any thread.
namespace JPEGXMPInjector {

// The 29 bytes that open an XMP APP1 segment's content: "http://ns.adobe.com/xap/1.0/" and a zero.
const QByteArray &xmpHeader();

// The whole new file for the whole JPEG `data`; `rating`, `color` and `labelPreset` go unchanged to
// ExportXMP::updated, which decides what is written, with `now` as its timestamp. Throws CullError
// "不是有效的 JPEG 文件" (no start-of-image marker, under 4 bytes, a header the walker rejects),
// "XMP 元数据超出 JPEG APP1 段长度限制" (a packet over 65504 bytes), the XMP writer's refusal (also for a
// second XMP segment), or passes on the XML parser's error.
QByteArray updatedJPEGData(const QByteArray &data, std::optional<int> rating,
    std::optional<FinderColor> color, XMPLabelPreset labelPreset,
    const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace JPEGXMPInjector
