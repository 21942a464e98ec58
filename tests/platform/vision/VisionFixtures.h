#pragma once

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Real photographs committed under tests/fixtures (see the README there).
inline QImage fixtureImage(const QString &relativePath)
{
    return QImage(QStringLiteral(SV_FIXTURES_DIR "/") + relativePath);
}

// Two model paths that cannot be loaded, in a temporary folder: a missing file and one that holds no
// model.
struct UnusableModelFiles {
    QTemporaryDir dir;
    QString missing = dir.filePath(QStringLiteral("absent.model"));
    QString broken = dir.filePath(QStringLiteral("broken.model"));

    UnusableModelFiles()
    {
        QFile file(broken);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a model");
    }
    QStringList paths() const { return { missing, broken }; }
};
