#pragma once

#include "model/InputPhoto.h"

#include <QList>
#include <QString>
#include <QUrl>

// Lists the camera originals of a source folder: the inputs of a project's job.
//
// Paths are relative to the folder (its symbolic links resolved), components joined by "/"; a name on
// disk that is not valid UTF-8 is listed with U+FFFD for what can't be decoded, once even when another
// name gives the same text (model/FileNameEncoding.h); sizes in bytes; modification times in seconds
// since 2001-01-01 UTC. Hidden files and folders, symbolic links and delivery output folders
// ("照片交付-…", "婚礼交付-…") are skipped; subfolders are entered only when `recursive`. The list is
// sorted in the file manager's natural order of the paths (stable), and a RAW and the JPEG of the same
// shot become one entry under the JPEG.
//
// Threads: runs synchronously on the caller's thread and shares nothing.
namespace Intake {

// Throws CullError "无法打开底片文件夹。请确认 NAS 仍已挂载，并检查读取权限。" when the folder can't be
// opened for listing, and a CullError naming the subfolder or item and the system's reason
// (systemErrorSentence) when one can't be read: the whole listing fails rather than return part of it.
QList<InputPhoto> enumerate(const QUrl &root, bool recursive);

// Whether a folder name is that of a delivery output folder, which is never read as a source.
bool isDeliveryFolder(const QString &name);

} // namespace Intake
