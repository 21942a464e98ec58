#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

// A folder of a delivery, held open by its descriptor for as long as the run writes into it. Every
// folder below the delivery folder is made and opened from its parent's descriptor, one name at a time,
// never through a link (O_NOFOLLOW | O_DIRECTORY), and every file is written by its name inside such an
// open folder: a link placed in the delivery (between a failed run and its retry, or while a run works)
// never leads a write outside it, and nothing is written over one.
//
// Failures: CullError "交付文件夹中的“<path>”不是文件夹（可能是链接），未写入。" for a level that is a link
// or not a folder, "<name>：交付文件夹中的这个名称是一个链接，未写入。" for a link at a file's name;
// FileSystemError (named by the last path component) for every failure of the system.
//
// Thread contract: a value owned by one run on one thread.
namespace Delivery {

class DeliveryFolder {
public:
    // Opens the folder of a resumed run: the system's error when it is missing, CullError
    // "请先恢复上次导出的文件夹，再重试。" when it is a link or not a folder.
    static DeliveryFolder openExisting(const QString &path);
    // Makes a new folder (not its parents; a taken name is an error) and opens it.
    static DeliveryFolder create(const QString &path);

    DeliveryFolder(DeliveryFolder &&other) noexcept;
    DeliveryFolder &operator=(DeliveryFolder &&other) noexcept;
    DeliveryFolder(const DeliveryFolder &) = delete;
    DeliveryFolder &operator=(const DeliveryFolder &) = delete;
    ~DeliveryFolder();

    // The folder `relative` below this one ("已筛选/婚礼/上午"; empty: this one again), each missing level
    // made.
    DeliveryFolder subfolder(const QString &relative) const;

    int descriptor() const { return m_fd; }
    // The folder's path as the run named it, for messages.
    const QString &path() const { return m_path; }
    // A path that reaches the entry `name` (empty: the folder itself) through this folder's descriptor,
    // for the calls that take nothing but a path; no link on the way is followed.
    QString reach(const QString &name = {}) const;

    // Whether anything is at `name`, a link included.
    bool contains(const QString &name) const;
    // Puts `data` at `name` in place of what is there, never in part: written to "sv-tmp-<UUID>" beside
    // it, flushed, renamed over the name, the folder flushed.
    void writeFile(const QString &name, const QByteArray &data) const;
    // Removes the temporary files "sv-tmp-<UUID>" older than `before` (model/TemporaryFiles.h) from this
    // folder and every folder below it.
    void removeLeftovers(const timespec &before) const;

private:
    DeliveryFolder(int fd, QString path);

    int m_fd = -1;
    QString m_path;
};

} // namespace Delivery
