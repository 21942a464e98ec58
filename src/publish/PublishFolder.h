#pragma once

#include "publish/PublishError.h"

#include <QString>

#include <ctime>
#include <memory>

class FileDescriptor;

// A folder a publish run writes into, held open by its descriptor for the whole run. The output root is
// the photographer's choice and is opened by its path, links followed, made with its parents when
// missing; every folder below it (the project folder, each target folder) is made and opened from its
// parent's descriptor one name at a time, never through a link, so a link planted inside the output
// tree never leads a write elsewhere. A folder that could not be made or opened keeps why: each write
// into it fails with that reason, and so does each write into a folder below it.
//
// Thread contract: made on the run's thread before its workers start; then read from any thread.
class PublishFolder {
public:
    static PublishFolder root(const QString &path);
    // The folder `name` inside this one, made when missing; a link or anything else that is not a
    // folder at the name counts as a folder that could not be made.
    PublishFolder subfolder(const QString &name) const;

    bool isOpen() const { return m_fd != nullptr; }
    int descriptor() const;
    // The path as the run named it, for results and messages.
    const QString &path() const { return m_path; }

    // Whether anything is at `name` in this folder, a link included.
    bool contains(const QString &name) const;
    // The size of the file `name` in this folder, 0 when it can't be read.
    qint64 fileSize(const QString &name) const;
    // The error of a write of `fileName` into this folder, which could not be opened: the file name and
    // the reason, "“<folder>”不是文件夹（可能是链接），未写入。" for a level that is not a folder.
    PublishError writeFailure(const QString &fileName) const;
    // Removes the temporary files "sv-tmp-<UUID>" that ended runs left in this folder, those whose status
    // last changed before `before` (model/TemporaryFiles.h), and nothing in the folders below it.
    void removeLeftovers(const timespec &before) const;

private:
    PublishFolder(QString path, int fd, int error, QString notAFolder);

    QString m_path;
    std::shared_ptr<const FileDescriptor> m_fd; // none when the folder could not be opened
    int m_error = 0; // why it could not, or 0
    QString m_notAFolder; // the name of the level that is a link or no folder, if that is why
};
