#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Hands locations opened onto the application (from the command line, the desktop's open-with, or a
// later launch) to the window, which imports them. One per process, living as long as it.
//
// Thread contract: main thread; `open` emits synchronously. Nobody listening means nothing is kept.
class FolderOpenDelegate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Emits `openPhotoFolders` with the URLs exactly as given, in order: no filtering, no de-duplication,
    // folders and single files alike.
    void open(const QList<QUrl> &urls);

signals:
    void openPhotoFolders(const QList<QUrl> &urls);
};
