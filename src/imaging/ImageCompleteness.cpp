#include "imaging/ImageCompleteness.h"

#include "imaging/ByteReader.h"
#include "imaging/JpegMarkers.h"

#include <QFile>

bool jpegStoredWhole(ByteReader &bytes)
{
    const std::optional<JpegMarkers::Walk> header = JpegMarkers::walk(bytes, 0, JpegMarkers::Extent::header);
    if (!header)
        return false;
    // Inside entropy-coded data 0xFF is only followed by 0x00 or a restart marker, so an 0xFF 0xD9 after
    // the first scan is an end of image. Searched from the back: trailing data after it is common.
    return bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2), bytes.size() - 2, header->firstScanData) >= 0;
}

bool firstImageComplete(const QString &path, ImageType type)
{
    if (type != ImageType::jpeg)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read in bounded ranges (the header, then the tail), never mapped: a file that shrinks or a volume
    // that drops while it is read gives a short read, not SIGBUS.
    ByteReader bytes(file, file.size());
    return jpegStoredWhole(bytes);
}
