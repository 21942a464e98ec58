#include "publish/ui/PublishChoosers.h"

#include "imaging/RawPhotos.h"

#include <QImageReader>

namespace PublishChoosers {

namespace {

const QString addLabel = QStringLiteral("加入发布台");

QString picturePatterns()
{
    QStringList extensions { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff") };
    QStringList others;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        others.append(QString::fromLatin1(format).toLower());
    for (const QString &raw : RawPhotos::extensions())
        others.append(raw);
    others.sort();
    for (const QString &extension : others) {
        if (!extensions.contains(extension))
            extensions.append(extension);
    }
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return patterns.join(u' ');
}

} // namespace

FolderPanel::Request folders()
{
    return { .multiple = true,
        .canCreateFolders = false,
        .acceptLabel = addLabel,
        .checkbox = {},
        .start = {},
        .mode = FolderPanel::Mode::folders,
        .nameFilters = {} };
}

FolderPanel::Request pictures()
{
    return { .multiple = true,
        .canCreateFolders = false,
        .acceptLabel = addLabel,
        .checkbox = {},
        .start = {},
        .mode = FolderPanel::Mode::files,
        .nameFilters = { QStringLiteral("图片 (%1)").arg(picturePatterns()) } };
}

} // namespace PublishChoosers
