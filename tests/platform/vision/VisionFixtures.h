#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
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

// The SHA-256 of the committed model file `name` (models/), in lower-case hexadecimal.
inline QByteArray modelSha256(const QString &name)
{
    QFile file(QStringLiteral(SV_SOURCE_DIR "/models/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The SHA-256 that models/README.md records in the section of the model file `name`.
inline QByteArray readmeSha256(const QString &name)
{
    QFile file(QStringLiteral(SV_SOURCE_DIR "/models/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype section = readme.indexOf(QStringLiteral("## ") + name);
    if (section < 0)
        return {};
    const auto match
        = QRegularExpression(QStringLiteral("\\| SHA-256 \\| `([0-9a-f]{64})` \\|")).match(readme, section);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}
