#include "model/ScanPreview.h"

#include "model/Workspace.h"

#include <QDir>

QString ScanPreview::folder(const QUuid &jobId)
{
    return QDir(Workspace::root().toLocalFile()).filePath(jobId.toString(QUuid::WithoutBraces).toUpper());
}
