/*
 * Derives a photo's shown and delivered names from its path and the stem the photographer may have
 * given it, and judges whether a stem can be used. Naming functions look the new stem up through
 * renamedStem, keyed by the photo's own path, and fall back to the path when there is none.
 */
#include "model/PhotoNames.h"

#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/WeddingJob.h"

#include <QChar>
#include <QSet>

#include <algorithm>

namespace {

// Null means not renamed. Otherwise the pointer leads into the job's own map, so it holds only
// while that entry exists.
const QString *renamedStem(const WeddingJob &job, const Photo &photo)
{
    if (!job.renamedStems)
        return nullptr;
    const auto found = job.renamedStems->find(photo.path);
    return found == job.renamedStems->end() ? nullptr : &found->second;
}

QString withExtension(const QString &stem, const QString &extension)
{
    return extension.isEmpty() ? stem : stem + u'.' + extension;
}

} // namespace

QString filename(const Photo &photo)
{
    return FilePath::lastComponent(photo.path);
}

QString fileStem(const WeddingJob &job, const Photo &photo)
{
    const QString *stem = renamedStem(job, photo);
    return stem ? *stem : FilePath::stem(photo.path);
}

QString displayName(const WeddingJob &job, const Photo &photo)
{
    const QString *stem = renamedStem(job, photo);
    return stem ? withExtension(*stem, FilePath::extension(photo.path)) : filename(photo);
}

QString exportPath(const WeddingJob &job, const Photo &photo, const std::optional<QString> &originalPath)
{
    const QString base = originalPath.value_or(photo.path);
    const QString *stem = renamedStem(job, photo);
    if (!stem)
        return base;
    // Stored stems are checked again before they become part of a path, since a "/" in one would
    // change the folder written to.
    if (!isValidNameStem(*stem))
        throw CullError(QStringLiteral("照片名称无效：") + filename(photo));
    // The extension comes from `base`, not from the photo, so a companion JPG stays a JPG beside
    // its RAW file.
    const QString name = withExtension(*stem, FilePath::extension(base));
    const QString folder = FilePath::folder(base);
    // A file at the root has an empty folder; joining it anyway would give "/Bride.JPG", an
    // absolute path.
    return folder.isEmpty() ? name : folder + u'/' + name;
}

bool isValidNameStem(const QString &stem)
{
    // The limit counts UTF-8 bytes, not characters: 80 Chinese characters of 3 bytes each just
    // fit, 81 make 243 and fail.
    if (stem.isEmpty() || stem.startsWith(u'.') || stem.toUtf8().size() > 240)
        return false;
    if (stem.contains(u'/') || stem.contains(u':') || stem.contains(u'\\'))
        return false;
    // Whole code points are tested, because a format character beyond U+FFFF would show up as two
    // surrogates in UTF-16 and be missed.
    for (const char32_t c : stem.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return false;
    }
    return true;
}

std::optional<QString> deliveryNameRefusal(const QString &stem)
{
    static const QString forbidden = QStringLiteral("*?<>|\"");
    if (std::any_of(stem.begin(), stem.end(), [](QChar c) { return forbidden.contains(c); }))
        return QStringLiteral("照片名称不能包含 * ? < > | 或双引号，存储卡不接受这些字符。");
    // Card readers on other systems drop a name's trailing dots and spaces, so two names could meet.
    if (stem.endsWith(u'.') || stem.endsWith(u' '))
        return QStringLiteral("照片名称不能以句点或空格结尾，存储卡不接受这样的名称。");
    static const QSet<QString> devices = [] {
        QSet<QString> names { "con", "prn", "aux", "nul" };
        for (const QString &port : { QStringLiteral("com"), QStringLiteral("lpt") }) {
            for (const QChar digit : QStringLiteral("123456789¹²³"))
                names.insert(port + digit);
        }
        return names;
    }();
    // Only the part before the first dot counts, less its trailing spaces: "NUL .tar" becomes
    // "NUL", then "nul", and is refused.
    QString device = stem.section(u'.', 0, 0);
    while (device.endsWith(u' '))
        device.chop(1);
    if (devices.contains(device.toLower()))
        return QStringLiteral("“%1”是 Windows 保留的设备名，不能用作照片名称。").arg(device);
    return std::nullopt;
}

std::optional<QString> look(const WeddingJob &job, const QString &id)
{
    if (!job.lookFolders)
        return std::nullopt;
    for (const QString &folder : *job.lookFolders) {
        // The length test comes first so that at() stays in range. For "Look10/a.jpg" and folder
        // "Look1", the character at index 5 is "0", not "/", so it doesn't match.
        if (id.size() > folder.size() && id.startsWith(folder) && id.at(folder.size()) == u'/')
            return folder;
    }
    return std::nullopt;
}
