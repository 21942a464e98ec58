#pragma once

#include "imaging/JpegMarkers.h"

#include <QtGlobal>

// What libjpeg holds for a whole JPEG picture before it gives out its first row, whatever scale is
// asked for: when the picture arrives in several scans (a progressive frame, or a sequential frame whose
// first scan leaves components out) it keeps every coefficient of the frame, 64 of 2 bytes a block, for
// each component its blocks across and down rounded up to whole sampling units. Every other frame is
// decoded a row of blocks at a time and holds none. Read from the header alone. Pure; any thread.
namespace JpegCoefficientBuffer {

// The bytes of that buffer for a stream's header walk; 0 for a frame decoded in one pass, or without a
// frame.
qint64 bytes(const JpegMarkers::Walk &header);

} // namespace JpegCoefficientBuffer
