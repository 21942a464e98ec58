/*
 * Sorts frames into groups by camera text and folder in one pass, with a hash from each key to its
 * group's index in the result.
 */
#include "grouping/CameraSource.h"

#include "model/FilePath.h"
#include "model/Photo.h"

#include <QHash>

// Must cover only fields that equality compares, or equal keys could hash apart and split a group.
size_t qHash(const CameraSource &source, size_t seed)
{
    return qHashMulti(seed, source.camera, source.folder);
}

CameraSource cameraSource(const Photo &photo)
{
    return { photo.camera, FilePath::folder(photo.path) };
}

QList<QList<const Photo *>> groupBySource(const QList<const Photo *> &frames)
{
    QHash<CameraSource, qsizetype> groupOf;
    QList<QList<const Photo *>> groups;
    for (const Photo *frame : frames) {
        const CameraSource key = cameraSource(*frame);
        const auto found = groupOf.constFind(key);
        if (found != groupOf.constEnd()) {
            groups[*found].append(frame);
        } else {
            groupOf.insert(key, groups.size());
            groups.append({ frame });
        }
    }
    return groups;
}
