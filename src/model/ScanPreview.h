#pragma once

#include <QString>
#include <QUuid>

// The scan preview of a photo: the one picture a read decodes from the original, written as the photo's
// `preview` file (upright JPEG) into its job's preview folder. Faces, eyes and frame statistics are all
// measured on that picture, so rules that read those measures in pixels count them at its size.
//
// Thread contract: pure; `folder` reads the process environment through Workspace::root and touches no
// file (the scan creates the folder before it writes into it).
namespace ScanPreview {

// Long side, in pixels, of the decode a read and the technical refresh analyse and of the preview file.
inline constexpr int longSide = 1280;

// The local path of a job's preview folder under the data root `dataRoot` (a local path, with or without
// a trailing "/"): the root plus the job's id as upper-case UUID text (uuidText). It is the project's
// own folder: the library keeps the project's other files of its own there too.
QString folder(const QString &dataRoot, const QUuid &jobId);

// The same under the current data root (Workspace::root).
QString folder(const QUuid &jobId);

} // namespace ScanPreview
