#include "imaging/Pairing.h"
#include "imaging/RawPhotos.h"
#include "library/ProjectIntakeSteps.h"
#include "model/CullError.h"
#include "model/StoredDate.h"
#include "model/SystemError.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace ProjectIntake {

// Chosen photo files: one draft rooted at their deepest common folder, their paths relative to it. The
// draft is always new: chosen files never stand for a project imported before.
Prepared individualFiles(const QStringList &locations, const Services &services)
{
    // Every file's type is checked before any file is read, so one wrong choice is named first.
    if (!std::all_of(locations.cbegin(), locations.cend(), RawPhotos::accepts))
        throw CullError(QStringLiteral("请选择支持的照片文件，例如 JPG、PNG、HEIC、TIFF 或 RAW。"));

    const QString root = commonFolder(locations);
    const qsizetype prefixLength = prefixOf(root).size();
    QList<InputPhoto> inputs;
    inputs.reserve(locations.size());
    for (const QString &location : locations) {
        struct stat status;
        if (::stat(location.toLocal8Bit().constData(), &status) != 0)
            throw CullError(systemErrorSentence(nameOf(location), errno));
        if (!S_ISREG(status.st_mode))
            throw CullError(QStringLiteral("所选照片不是普通文件。"));
        inputs.append(InputPhoto { location.mid(prefixLength), qint64(status.st_size),
            StoredDate::fromFileTime(status.st_mtim), std::nullopt });
    }
    const WeddingJob job = project(root, RawPhotos::pair(inputs, root), false, services);
    return Prepared { { job }, { job.id }, {} };
}

} // namespace ProjectIntake
