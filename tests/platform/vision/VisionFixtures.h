#pragma once

#include <QImage>
#include <QString>

// Real photographs committed under tests/fixtures (see the README there).
inline QImage fixtureImage(const QString &relativePath)
{
    return QImage(QStringLiteral(SV_FIXTURES_DIR "/") + relativePath);
}
