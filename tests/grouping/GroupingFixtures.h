#pragma once

#include "../model/QtPrinters.h"

#include "model/Photo.h"

#include <QList>
#include <QString>

#include <optional>

// A readable frame as the scan records it: a landscape 6000 x 4000 picture of one grey, taken at `time`
// (seconds since 2001) by `camera`.
inline Photo frame(
    const QString &path, std::optional<double> time, const QString &camera = QStringLiteral("ILCE-7M4 1"))
{
    Photo photo;
    photo.path = path;
    photo.captured = time;
    photo.camera = camera;
    photo.width = 6000;
    photo.height = 4000;
    photo.sharpness = 10;
    photo.topicRevision = 10;
    photo.topics = QList<Topic> {};
    for (int i = 0; i < 192; ++i)
        photo.blocks.append(100);
    return photo;
}

// 64 cells of one colour.
inline QList<int> uniformBlocks(int red, int green, int blue)
{
    QList<int> blocks;
    for (int cell = 0; cell < 64; ++cell)
        blocks << red << green << blue;
    return blocks;
}
