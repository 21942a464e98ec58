/*
 * Turns project photos into publish sources, pairing each accepted file's full path with the boxes
 * that steer its crop.
 */
#include "publish/ProjectSources.h"

#include "model/FilePath.h"

#include <QDir>

namespace ProjectSources {

QList<PublishFaceBox> faceBoxes(const Photo &photo)
{
    QList<PublishFaceBox> boxes;
    for (const Face &face : photo.faces)
        boxes.append({ face.x, face.y, face.w, face.h });
    // Animals count only when there are no faces; one face is enough to leave them all out.
    if (boxes.isEmpty() && photo.animals) {
        for (const AnimalSubject &animal : *photo.animals)
            boxes.append({ animal.x, animal.y, animal.w, animal.h });
    }
    return boxes;
}

QList<PublishSource> sources(const QUrl &root, const QList<Photo> &photos)
{
    const QDir folder(root.toLocalFile());
    QList<PublishSource> taken;
    for (const Photo &photo : photos) {
        // Lower-casing lets "JPG" match the lower-case extension set.
        if (!PublishPipeline::supportedExtensions().contains(FilePath::extension(photo.path).toLower()))
            continue;
        taken.append({ folder.filePath(photo.path), faceBoxes(photo) });
    }
    return taken;
}

} // namespace ProjectSources
