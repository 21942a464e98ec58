#include "publish/PublishOutput.h"

#include "model/FileDescriptor.h"
#include "model/FileMoves.h"
#include "model/FileSystemError.h"
#include "model/SystemError.h"
#include "model/TemporaryFiles.h"
#include "publish/PublishError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace PublishOutput {

int jpegQuality(double quality)
{
    return int(std::lround(std::clamp(quality, 0.4, 1.0) * 100));
}

QByteArray encodeJpeg(const QImage &image, double quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality(quality));
    // The writer turns a bitmap's text keys into a comment segment and its colour space into a profile
    // segment: only the pixels go to it. A rendered canvas has neither; any other bitmap is copied bare.
    QImage plain = image.convertToFormat(QImage::Format_RGB32);
    if (!plain.textKeys().isEmpty() || plain.colorSpace().isValid()) {
        QImage bare(plain.size(), QImage::Format_RGB32);
        for (int y = 0; y < plain.height(); ++y)
            std::memcpy(bare.scanLine(y), plain.constScanLine(y), size_t(plain.width()) * 4);
        plain = bare;
    }
    if (!writer.write(plain))
        return {};
    return bytes;
}

QString writeNew(const QByteArray &bytes, int folder, const std::function<QString()> &reserve)
{
    QString target = reserve();
    if (bytes.isEmpty())
        throw PublishError(PublishError::Kind::writeFailed, target);
    const auto failed = [&](int error) {
        return PublishError(PublishError::Kind::writeFailed, systemErrorSentence(target, error));
    };
    const QString temporaryName = TemporaryFiles::folderName();
    const QByteArray temporary = QFile::encodeName(temporaryName);
    {
        FileDescriptor file(::openat(
            folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.get() < 0)
            throw failed(errno);
        int error = 0;
        if (!writeAll(file.get(), bytes) || syncRetrying(file.get()) != 0)
            error = errno;
        if (!file.close() && !error)
            error = errno;
        if (error) {
            ::unlinkat(folder, temporary.constData(), 0);
            throw failed(error);
        }
    }
    for (;;) {
        try {
            moveWithoutReplacing(folder, temporaryName, folder, target);
            break;
        } catch (const FileSystemError &error) {
            if (error.code() != std::errc::file_exists) {
                ::unlinkat(folder, temporary.constData(), 0);
                throw failed(error.code().value());
            }
            target = reserve();
        }
    }
    syncRetrying(folder);
    return target;
}

} // namespace PublishOutput
