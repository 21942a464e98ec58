/*
 * Builds the requests for the folder chooser and opens nothing itself. The requests for files take
 * their name filters from the formats Qt's readers report, turned into one pattern list by
 * patterns().
 */
#include "publish/ui/PublishChoosers.h"

#include "imaging/RawPhotos.h"

#include <QImageReader>

namespace PublishChoosers {

namespace {

const QString addLabel = QStringLiteral("加入发布台");

// Every picture kind Qt's readers take, by extension.
QStringList readableExtensions()
{
    // The formats depend on the image plugins present at run time, so the list is read anew on
    // each call.
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.append(QString::fromLatin1(format).toLower());
    return extensions;
}

QString patterns(const QStringList &extensions)
{
    // "jpg" and "png" become "*.jpg *.png", the blank-separated form that goes between the
    // brackets of a name filter.
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return patterns.join(u' ');
}

QString picturePatterns()
{
    // These stay in front in this order; only the others, from Qt and the raw photos, are sorted.
    QStringList extensions { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff") };
    QStringList others = readableExtensions();
    for (const QString &raw : RawPhotos::extensions())
        others.append(raw);
    others.sort();
    for (const QString &extension : others) {
        // Qt reports common formats such as png again, and a raw extension may repeat one of Qt's.
        // Checking against the growing list keeps each extension once, at its first place.
        if (!extensions.contains(extension))
            extensions.append(extension);
    }
    return patterns(extensions);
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

FolderPanel::Request outputFolder()
{
    return { .multiple = false,
        .canCreateFolders = true,
        .acceptLabel = QStringLiteral("选为输出目录"),
        .checkbox = {},
        .start = {},
        .mode = FolderPanel::Mode::folders,
        .nameFilters = {} };
}

FolderPanel::Request logo()
{
    // The second filter is built from the formats of Qt's readers alone; unlike pictures(), it
    // adds no raw photo extensions.
    return { .multiple = false,
        .canCreateFolders = false,
        .acceptLabel = QStringLiteral("选择 Logo"),
        .checkbox = {},
        .start = {},
        .mode = FolderPanel::Mode::files,
        .nameFilters = { QStringLiteral("PNG 图片 (*.png)"),
            QStringLiteral("图片 (%1)").arg(patterns(readableExtensions())) } };
}

} // namespace PublishChoosers
