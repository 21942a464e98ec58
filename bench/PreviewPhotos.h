#pragma once

#include "model/ScanPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <algorithm>

// The photos the vision benchmarks run on, and the picture each is measured at.

// The photo reduced to a long side of at most the scan preview's (1280 px), as the inspection sees it;
// null when it cannot be read.
inline QImage previewOf(const QString &path)
{
    QImage image(path);
    constexpr int side = ScanPreview::longSide;
    if (image.isNull() || std::max(image.width(), image.height()) <= side)
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The image files named: a folder stands for its JPEG and PNG files, by name.
inline QStringList photoFiles(const QStringList &paths)
{
    QStringList images;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            images << path;
            continue;
        }
        const QDir folder(path);
        for (const QString &name :
            folder.entryList({ QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png") },
                QDir::Files, QDir::Name))
            images << folder.filePath(name);
    }
    return images;
}
