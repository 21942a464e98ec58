#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

struct Photo;

// One camera body in one folder: the key under which bursts and camera rolls group frames. Frames of
// two bodies, or of one body in two folders, are never compared with each other.
struct CameraSource {
    QString camera; // `Photo::camera`: model and body serial
    QString folder; // the photo's path without its file name; empty at the job's root

    bool operator==(const CameraSource &) const = default;
};

size_t qHash(const CameraSource &source, size_t seed = 0);

CameraSource cameraSource(const Photo &photo);

// The frames grouped by camera source: groups in the order of their first frames, each group's frames
// in the given order.
QList<QList<const Photo *>> groupBySource(const QList<const Photo *> &frames);
