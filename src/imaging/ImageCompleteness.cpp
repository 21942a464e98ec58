#include "imaging/ImageCompleteness.h"

#include "imaging/ByteReader.h"
#include "imaging/ImageSource.h"
#include "imaging/JpegMarkers.h"

bool jpegStoredWhole(ByteReader &bytes)
{
    const std::optional<JpegMarkers::Walk> header = JpegMarkers::walk(bytes, 0, JpegMarkers::Extent::header);
    if (!header)
        return false;
    // Inside entropy-coded data 0xFF is only followed by 0x00 or a restart marker, so an 0xFF 0xD9 after
    // the first scan is an end of image. Searched from the back: trailing data after it is common.
    return bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2), bytes.size() - 2, header->firstScanData) >= 0;
}

bool firstImageComplete(const ImageSource &source)
{
    if (source.type() != ImageType::jpeg)
        return true;
    // Read in bounded ranges (the header, then the tail), never mapped: a file that shrinks or a volume
    // that drops while it is read gives a short read, not SIGBUS.
    const std::unique_ptr<QIODevice> device = source.device();
    ByteReader bytes(*device, device->size());
    return jpegStoredWhole(bytes);
}
