#include "workspace/Desk.h"

#include "delivery/DeliveryPlan.h"
#include "imaging/RawPhotos.h"
#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PhotoOriginals.h"

#include <QSet>

namespace {

const QString invalidName = QStringLiteral("请输入有效的照片名称，不要使用斜杠、冒号或隐藏文件名。");
const QString nameTaken = QStringLiteral("同一子目录里已有照片使用这个文件名。");

// The names a delivery could write for the photo, in the form in which the delivery tells names apart:
// each of its originals (its own file and a RAW + JPEG companion) and the ".xmp" sidecar beside each RAW.
QSet<QString> deliveredNames(const WeddingJob &job, const Photo &photo)
{
    QSet<QString> names;
    for (const OriginalFile &original : originals(photo)) {
        const QString destination = exportPath(job, photo, original.path);
        names.insert(Delivery::nameKey(destination));
        if (RawPhotos::isRaw(original.path))
            names.insert(Delivery::nameKey(Delivery::sidecarDestination(destination)));
    }
    return names;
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
    // The camera's own name is always taken back, even one a memory card would refuse.
    const bool ownStem = name == FilePath::stem(photo.path);
    if (const std::optional<QString> refusal = deliveryNameRefusal(name); refusal && !ownStem) {
        setError(*refusal);
        return false;
    }

    WeddingJob copy = *m_job;
    std::map<QString, QString> stems = copy.renamedStems.value_or(std::map<QString, QString>());
    if (ownStem)
        stems.erase(photo.path);
    else
        stems[photo.path] = name;
    copy.renamedStems = std::move(stems);

    try {
        const QSet<QString> names = deliveredNames(copy, photo);
        for (const Photo &other : std::as_const(copy.photos)) {
            if (other.path != photo.path && !other.error && deliveredNames(copy, other).intersects(names)) {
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
