#include "imaging/ImageCompleteness.h"

#include <QFile>

#include <cstring>

namespace {

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

bool jpegComplete(const uchar *data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    // Walk the header segments to the first start of scan.
    qint64 pos = 2;
    qint64 scanStart = -1;
    while (scanStart < 0) {
        if (pos >= size || data[pos] != 0xFF)
            return false;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        const uchar marker = data[pos];
        if (marker == 0xD9)
            return false; // ends before any image data
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++pos;
            continue;
        }
        if (pos + 2 >= size)
            return false;
        const qint64 length = qint64(data[pos + 1]) << 8 | data[pos + 2];
        if (length < 2 || pos + 1 + length > size)
            return false;
        if (marker == 0xDA)
            scanStart = pos + 1 + length;
        pos += 1 + length;
    }
    // Inside entropy-coded data 0xFF is only followed by 0x00 or a restart marker, so an 0xFF 0xD9 after
    // the first scan is an end of image. Search from the back: trailing data after it is common.
    for (qint64 i = size - 2; i >= scanStart; --i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9)
            return true;
    }
    return false;
}

bool pngComplete(const uchar *data, qint64 size)
{
    static const uchar signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return false;
    qint64 pos = 8;
    while (pos + 12 <= size) {
        const qint64 end = pos + 12 + bigEndian32(data + pos); // length, type, data, CRC
        if (end > size)
            return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0)
            return true;
        pos = end;
    }
    return false;
}

bool webpComplete(const uchar *data, qint64 size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0)
        return false;
    const qint64 body
        = qint64(data[4]) | qint64(data[5]) << 8 | qint64(data[6]) << 16 | qint64(data[7]) << 24;
    return 8 + body <= size;
}

} // namespace

bool firstImageComplete(const QString &path, ImageType type)
{
    if (type != ImageType::jpeg && type != ImageType::png && type != ImageType::webp)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data)
        return false;
    switch (type) {
    case ImageType::jpeg:
        return jpegComplete(data, size);
    case ImageType::png:
        return pngComplete(data, size);
    default:
        return webpComplete(data, size);
    }
}
