#include "imaging/ImageCompleteness.h"

#include <QFile>

namespace {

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

} // namespace

bool firstImageComplete(const QString &path, ImageType type)
{
    if (type != ImageType::jpeg)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data)
        return false;
    return jpegComplete(data, size);
}
