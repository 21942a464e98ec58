#pragma once

#include "SelectionFixtures.h"

#include "model/Photo.h"

#include <QList>
#include <QString>

#include <optional>

// Frames for the sequence finders: a readable grouping frame (`frame`) whose colour blocks are all one
// grey. Block values differ by whole numbers, so that colour distances on a bound are exact.
inline Photo shot(const QString &path, std::optional<double> time, int grey = 100)
{
    Photo photo = frame(path, time);
    photo.blocks = uniformBlocks(grey, grey, grey);
    return photo;
}

// The frame's blocks with `step` added to the first half of the values and `step + 1` to the second: a
// colour distance of step + 0.5 from the original.
inline Photo halfStepBrighter(Photo photo, int step)
{
    for (qsizetype i = 0; i < photo.blocks.size(); ++i)
        photo.blocks[i] += i < 96 ? step : step + 1;
    return photo;
}

// An almost empty frame: clipped throughout and without detail.
inline Photo blank(Photo photo)
{
    photo.clipped = 0.999;
    photo.sharpness = 0.1;
    return photo;
}

inline QList<QString> ids(const QList<Photo> &photos)
{
    QList<QString> result;
    for (const Photo &photo : photos)
        result.append(photo.path);
    return result;
}
