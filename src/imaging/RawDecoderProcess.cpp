#include "imaging/RawDecoderProcess.h"

#include "imaging/ImageSource.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace RawPhotos {

namespace {

// How long a child over the time limit gets to end after SIGTERM before it is killed: a decoder that
// ignores SIGTERM must not hold a scan worker past the limit.
constexpr int terminationGraceMilliseconds = 2'000;

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString defaultRawDecoderPath()
{
    // /proc/self/exe needs no application object and names the real executable.
    static const QString located = [] {
        const QString folder
            = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
        const QString candidate = QDir(folder).filePath(QLatin1String(rawDecoderName));
        return isExecutableFile(candidate) ? candidate : QString();
    }();
    return located;
}

QStringList rawDecoderArguments(const QString &path)
{
    return { "-h", "-w", "-q", "0", "-T", "-o", "1", "-Z", "-", QFileInfo(path).absoluteFilePath() };
}

std::optional<QImage> libRawPreview(const QString &path, int maxSize, const RawDecoderProgram &program)
{
    const QString executable = program.path.isEmpty() ? defaultRawDecoderPath() : program.path;
    if (executable.isEmpty() || !isExecutableFile(executable))
        return std::nullopt;
    if (program.cancelled && program.cancelled())
        return std::nullopt;

    QProcess child;
    child.setProgram(executable);
    child.setArguments(rawDecoderArguments(path));
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted())
        return std::nullopt;
    // Read while the child writes, so that the output is held once and never past the limit; the pipe
    // holds at most a few pages between two reads.
    const QDeadlineTimer deadline(program.timeLimit);
    QByteArray tiff;
    bool overLimit = false;
    for (;;) {
        tiff += child.readAllStandardOutput();
        if (tiff.size() > program.outputLimit) {
            overLimit = true;
            break;
        }
        if (child.state() == QProcess::NotRunning || deadline.hasExpired())
            break;
        child.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1'000)));
    }
    if (child.state() != QProcess::NotRunning) {
        if (overLimit) {
            child.kill();
        } else {
            child.terminate();
            if (!child.waitForFinished(terminationGraceMilliseconds))
                child.kill();
        }
        child.waitForFinished(-1);
        return std::nullopt;
    }
    if (overLimit)
        return std::nullopt;
    tiff += child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || tiff.isEmpty())
        return std::nullopt;
    return ImageSource::fromData(tiff).thumbnailAsStored(maxSize);
}

} // namespace RawPhotos
