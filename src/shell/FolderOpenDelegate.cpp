/*
 * Passes each list of URLs on as one signal.
 */
#include "shell/FolderOpenDelegate.h"

void FolderOpenDelegate::open(const QList<QUrl> &urls)
{
    emit openPhotoFolders(urls);
}
