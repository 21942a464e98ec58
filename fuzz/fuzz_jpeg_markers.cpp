// The JPEG marker walker and the embedded-preview search over arbitrary bytes.
#include "imaging/ByteReader.h"
#include "imaging/EmbeddedJpeg.h"
#include "imaging/JpegMarkers.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input's size, so that a read past the end shows under AddressSanitizer.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const JpegMarkers::Extent extent : { JpegMarkers::Extent::header, JpegMarkers::Extent::stream }) {
        ByteReader reader(bytes);
        if (const auto walk = JpegMarkers::walk(reader, 0, extent)) {
            if (walk->firstScanData < 0 || walk->firstScanData > bytes.size()
                || walk->endOfImage >= bytes.size())
                __builtin_trap();
        }
    }
    if (const auto range = RawPhotos::largestEmbeddedJPEGStream(bytes)) {
        if (range->offset < 0 || range->length <= 0 || range->offset + range->length > bytes.size())
            __builtin_trap();
    }
    return 0;
}
