// The check that a JPEG is stored whole, over arbitrary bytes in memory and through a file.
#include "imaging/ByteReader.h"
#include "imaging/ImageCompleteness.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ByteReader inMemory(bytes);
    const bool whole = jpegStoredWhole(inMemory);
    // The same bytes through a device, as a file is read: the answer must not depend on the source.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    ByteReader throughDevice(device, device.size());
    if (jpegStoredWhole(throughDevice) != whole)
        __builtin_trap();
    return 0;
}
