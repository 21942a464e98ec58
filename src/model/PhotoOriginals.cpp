/*
 * Lists a photo's files and builds the format label from that list, so the label follows the same
 * order; a photo without a companion gives one extension and no " + ".
 */
#include "model/PhotoOriginals.h"

#include "model/FilePath.h"
#include "model/Photo.h"

#include <QStringList>

QList<OriginalFile> originals(const Photo &photo)
{
    QList<OriginalFile> files { OriginalFile {
        .path = photo.path, .size = photo.size, .modified = photo.modified } };
    if (photo.rawCompanion)
        files.append(*photo.rawCompanion);
    return files;
}

QString formatLabel(const Photo &photo)
{
    QStringList extensions;
    for (const OriginalFile &file : originals(photo))
        extensions.append(FilePath::extension(file.path).toUpper());
    return extensions.join(QStringLiteral(" + "));
}
