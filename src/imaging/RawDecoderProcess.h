#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// LibRaw's command-line decoder run as a child process: the RAW file developed at half size to a TIFF
// on its standard output. Each call owns its child from start to exit and waits for it on the caller's
// thread; any number of threads may call at once.
namespace RawPhotos {

inline constexpr const char *rawDecoderName = "bexa-raw-decode";

struct RawDecoderProgram {
    // The executable to run; by default rawDecoderName in the folder that holds this program.
    QString path;
    // A child still running after this long is terminated (killed when it is still there two seconds
    // later) and yields nothing.
    std::chrono::milliseconds timeLimit { 30'000 };
    // When given and true before the start, no child is started.
    std::function<bool()> cancelled;
    // A child that writes more than this is ended and yields nothing: far above any camera's image (a
    // 100-megapixel 16-bit RGB development is 600 MB), so that a runaway decoder can't fill the memory.
    qint64 outputLimit = qint64(1) << 30;
};

// rawDecoderName beside the running executable; empty when there is none or it is not executable.
QString defaultRawDecoderPath();

// The child's arguments for a RAW file: half size, camera white balance, linear interpolation, TIFF,
// sRGB, to standard output, then the file's absolute path as one argument (so a name starting with "-"
// is never read as an option).
QStringList rawDecoderArguments(const QString &path);

// The cascade's last stage: LibRaw's command-line decoder run as a child process on the file (nothing of
// the LibRaw library runs in this process), its development at most maxSize on the long side. The child
// turns its output upright itself, so the TIFF's own orientation tag is not applied again. Its output is
// read as it comes, up to the program's output limit. Nothing when the program is missing or not
// executable, can't start, exits with an error, is terminated, writes nothing or writes too much.
std::optional<QImage> libRawPreview(const QString &path, int maxSize, const RawDecoderProgram &program = {});

} // namespace RawPhotos
