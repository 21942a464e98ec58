#include "library/ProjectIntake.h"

#include "library/ProjectIntakeSteps.h"
#include "model/CullError.h"
#include "model/NaturalOrder.h"
#include "model/SystemError.h"
#include "scan/Enumerate.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace ProjectIntake {

namespace {

// The chosen locations as paths: file URLs only, symbolic links resolved (a location that does not exist
// keeps its cleaned absolute path), each once, in the file manager's natural order.
QStringList normalised(const QList<QUrl> &urls)
{
    QStringList paths;
    QSet<QString> seen;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QFileInfo info(url.toLocalFile());
        QString path = info.canonicalFilePath();
        if (path.isEmpty())
            path = QDir::cleanPath(info.absoluteFilePath());
        if (!seen.contains(path)) {
            seen.insert(path);
            paths.append(path);
        }
    }
    std::stable_sort(paths.begin(), paths.end(), naturalLess);
    return paths;
}

// A location whose status can't be read counts as no folder.
bool isFolder(const QString &path)
{
    struct stat status;
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The importable first-level subfolders of a folder, as paths in natural order of their names. An entry
// whose status can't be read is left out.
QStringList subfolderPaths(const QString &folder)
{
    namespace fs = std::filesystem;
    QStringList found;
    std::error_code error;
    for (fs::directory_iterator entry(folder.toStdString(), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const QString name = QString::fromStdString(entry->path().filename().string());
        std::error_code statusError;
        const fs::file_status status = entry->symlink_status(statusError);
        if (!statusError && fs::is_directory(status) && !name.startsWith(u'.')
            && !Intake::isDeliveryFolder(name))
            found.append(prefixOf(folder) + name);
    }
    if (error)
        throw CullError(systemErrorSentence(nameOf(folder), error));
    std::stable_sort(found.begin(), found.end(),
        [](const QString &a, const QString &b) { return naturalLess(nameOf(a), nameOf(b)); });
    return found;
}

// A chosen folder inside another chosen folder would make its photos two projects.
void refuseNesting(const QStringList &folders)
{
    const QSet<QString> chosen(folders.cbegin(), folders.cend());
    for (const QString &folder : folders) {
        for (QString above = parentOf(folder); above != QStringLiteral("/") && above != folder;
             above = parentOf(above)) {
            if (chosen.contains(above))
                throw CullError(
                    QStringLiteral("同时选中了上级目录和它的子目录，请只选择对应每场拍摄的文件夹。"));
        }
    }
}

// The folder project the library already has for a folder: its root is that folder and it was
// imported as a folder (an absent flag counts as one). Projects of chosen files don't count.
std::optional<QUuid> folderProject(const QList<ProjectSummary> &existing, const QString &folder)
{
    for (const ProjectSummary &summary : existing) {
        if (summary.folderImport.value_or(true) && pathOf(summary.root) == folder)
            return summary.id;
    }
    return std::nullopt;
}

std::optional<QUuid> titledProject(
    const QList<ProjectSummary> &existing, const QString &root, const QString &title)
{
    for (const ProjectSummary &summary : existing) {
        if (summary.projectTitle == title && pathOf(summary.root) == root)
            return summary.id;
    }
    return std::nullopt;
}

// One project per folder; a folder that can't be listed or has no photos only adds a warning. With a
// split parent, the photos lying loose in it come last, as one project of their own.
Prepared prepareFolders(const QStringList &folders, const std::optional<QString> &splitParent,
    const QList<ProjectSummary> &existing, const Progress &progress, const Services &services)
{
    refuseNesting(folders);
    Prepared prepared;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString &folder = folders.at(i);
        const QString name = nameOf(folder);
        progress(int(i), int(folders.size()), name);
        if (const std::optional<QUuid> id = folderProject(existing, folder)) {
            prepared.ids.append(*id);
            continue;
        }
        QList<InputPhoto> inputs;
        try {
            inputs = list(services, folder, true);
        } catch (const CullError &error) {
            prepared.warnings.append(name + QStringLiteral("：") + error.message());
            continue;
        }
        if (inputs.isEmpty()) {
            prepared.warnings.append(name + QStringLiteral("：没有可导入的照片"));
            continue;
        }
        prepared.projects.append(project(folder, inputs, true, services));
        prepared.ids.append(prepared.projects.last().id);
    }

    if (splitParent) {
        const QList<InputPhoto> loose = list(services, *splitParent, false);
        if (!loose.isEmpty()) {
            const QString title = QStringLiteral("待分配 · ") + nameOf(*splitParent);
            if (const std::optional<QUuid> id = titledProject(existing, *splitParent, title)) {
                prepared.ids.append(*id);
            } else {
                WeddingJob job = project(*splitParent, loose, false, services);
                job.projectTitle = title;
                prepared.projects.append(job);
                prepared.ids.append(job.id);
            }
        }
    }

    if (prepared.ids.isEmpty()) {
        if (!prepared.warnings.isEmpty())
            throw CullError(prepared.warnings.join(u'\n'));
        throw CullError(QStringLiteral("没有找到待导入的底片。"));
    }
    return prepared;
}

} // namespace

Prepared prepare(const QList<QUrl> &urls, bool splitParent, bool portraitLooks,
    const QList<ProjectSummary> &existing, const Progress &progress, const Services &services)
{
    const QStringList locations = normalised(urls);
    if (locations.isEmpty())
        throw CullError(QStringLiteral("请选择照片文件或文件夹。"));
    QList<bool> folder;
    for (const QString &location : locations)
        folder.append(isFolder(location));
    const bool allFolders = !folder.contains(false);

    if (portraitLooks) {
        if (!allFolders)
            throw CullError(QStringLiteral("造型导入需要选择文件夹。"));
        const QStringList looks = locations.size() == 1 ? subfolderPaths(locations.first()) : locations;
        if (looks.isEmpty())
            throw CullError(QStringLiteral("没有找到造型子文件夹。"));
        return prepareLooks(looks, progress, services);
    }

    if (folder.contains(true) || splitParent) {
        if (!allFolders)
            throw CullError(QStringLiteral("请选择多个底片文件夹，或只选要放入同一项目的照片。"));
        if (!splitParent)
            return prepareFolders(locations, std::nullopt, existing, progress, services);
        if (locations.size() != 1)
            throw CullError(QStringLiteral("请选择一个包含多场拍摄的上级文件夹。"));
        const QStringList shoots = subfolderPaths(locations.first());
        if (shoots.isEmpty())
            throw CullError(QStringLiteral("没有找到可以导入的一级子文件夹。"));
        return prepareFolders(shoots, locations.first(), existing, progress, services);
    }

    progress(0, 1, QStringLiteral("识别所选照片"));
    return individualFiles(locations, services);
}

QList<QUrl> subfolders(const QUrl &folder)
{
    QList<QUrl> urls;
    for (const QString &path : subfolderPaths(pathOf(folder)))
        urls.append(folderUrl(path));
    return urls;
}

} // namespace ProjectIntake
