#include "workspace/Desk.h"

#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/PhotoNames.h"

namespace {

const QString invalidName = QStringLiteral("请输入有效的照片名称，不要使用斜杠、冒号或隐藏文件名。");
const QString nameTaken = QStringLiteral("同一子目录里已有照片使用这个文件名。");

// Export paths are compared as the file systems of delivery folders do: by canonical composition and
// without letter case.
QString clashKey(const WeddingJob &job, const Photo &photo)
{
    return exportPath(job, photo).normalized(QString::NormalizationForm_C).toLower();
}

} // namespace

bool Desk::rename(const Photo &photo, const QString &stem)
{
    if (!m_job || !m_photos.contains(photo.path) || m_busy)
        return false;

    // A typed copy of the photo's own extension is dropped, whatever its letter case.
    QString name = stem.trimmed();
    const QString extension = FilePath::extension(photo.path);
    if (!extension.isEmpty() && name.toLower().endsWith(u'.' + extension.toLower()))
        name.chop(extension.size() + 1);
    if (!isValidNameStem(name)) {
        setError(invalidName);
        return false;
    }

    WeddingJob copy = *m_job;
    std::map<QString, QString> stems = copy.renamedStems.value_or(std::map<QString, QString>());
    if (name == FilePath::stem(photo.path))
        stems.erase(photo.path);
    else
        stems[photo.path] = name;
    copy.renamedStems = std::move(stems);

    try {
        const QString key = clashKey(copy, photo);
        for (const Photo &other : std::as_const(copy.photos)) {
            if (other.path != photo.path && !other.error && clashKey(copy, other) == key) {
                setError(nameTaken);
                return false;
            }
        }
    } catch (const CullError &failure) {
        setError(failure.message());
        return false;
    }

    commitEdit(std::move(copy), { .clearsDelivery = true });
    return true;
}
