/*
 * Picks the installed copy of a file if one exists, else returns the source-tree path without
 * checking it.
 */
#include "platform/vision/ModelFiles.h"

#include <QFileInfo>

namespace ModelFiles {

QString path(const QString &name)
{
    const QString installed = QStringLiteral(SV_MODELS_INSTALL_DIR "/") + name;
    if (QFileInfo(installed).isFile())
        return installed;
    return QStringLiteral(SV_MODELS_SOURCE_DIR "/") + name;
}

} // namespace ModelFiles
