/*
 * Builds the path of a job's preview folder from a data root and the job's id.
 */
#include "model/ScanPreview.h"

#include "model/UuidText.h"
#include "model/Workspace.h"

#include <QDir>

QString ScanPreview::folder(const QString &dataRoot, const QUuid &jobId)
{
    return QDir(dataRoot).filePath(uuidText(jobId));
}

QString ScanPreview::folder(const QUuid &jobId)
{
    return folder(Workspace::root().toLocalFile(), jobId);
}
