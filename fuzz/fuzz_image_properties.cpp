// The image-properties reader (Exiv2, and the picture header when Exiv2 refuses) over arbitrary file
// contents.
#include "imaging/ImageProperties.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path
        = QDir::temp().filePath(QStringLiteral("sorvani-fuzz-properties-%1.jpg").arg(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    (void)readImageProperties(path);
    return 0;
}
