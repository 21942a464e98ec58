#pragma once

#include "library/ProjectSummary.h"
#include "model/ScanServices.h"
#include "model/TypeSuggestion.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>

// Turns the locations the photographer chose into draft projects, in one of three flows: chosen photo
// files become one project; chosen folders become one project each (or, with the split, one project per
// first-level subfolder of one parent folder, plus one for the photos lying loose in the parent); and
// the portrait looks flow makes several folders of one client into one project with a look per folder.
// Each new draft is a job with its inputs listed, a suggested shooting type and default rules.
//
// Nothing is written: the photographer's folders and the project library stay as they are. Every root
// is a directory URL ending in "/"; folders are compared as cleaned paths, and a folder's name is its
// last non-empty path component.
//
// Thread contract: synchronous, on the caller's (background) thread; no shared state. The progress
// callback is called on that thread and must not block.
namespace ProjectIntake {

struct Prepared {
    QList<WeddingJob> projects; // the new drafts, in creation order
    QList<QUuid> ids; // every project the import yields, new or matched, in order; never empty
    QStringList warnings; // one line per chosen folder that yielded no project, in folder order

    bool operator==(const Prepared &) const = default;
};

// Before each folder or look: (its index from 0, the number of them, its name); (0, 1, "识别所选照片")
// before chosen files.
using Progress = std::function<void(int done, int total, const QString &current)>;

// What preparing asks of the rest of the program; tests replace them.
struct Services {
    // The originals of a folder (Intake::enumerate).
    ScanServices::Enumerate enumerate;
    // The suggested type of a new draft from its root and sample photos (GenreRecognition::infer).
    std::function<TypeSuggestion(const QUrl &root, const QList<QUrl> &samples)> infer;

    // The program's own listing and recognition.
    static Services standard();
};

// The draft projects of an import. Failures are CullError sentences: the choice that can't be imported
// ("请选择照片文件或文件夹。", "造型导入需要选择文件夹。", "没有找到造型子文件夹。",
// "请选择多个底片文件夹，或只选要放入同一项目的照片。", "请选择一个包含多场拍摄的上级文件夹。",
// "没有找到可以导入的一级子文件夹。", "同时选中了上级目录和它的子目录，请只选择对应每场拍摄的文件夹。",
// "请选择支持的照片文件，例如 JPG、PNG、HEIC、TIFF 或 RAW。", "所选照片不是普通文件。",
// "请选择各套造型的文件夹，避免包含关系。", "没有可导入的造型照片。", "没有找到待导入的底片。", or the
// warnings one per line when no folder yielded a project), or a folder or file that can't be read.
// A chosen folder that can't be listed or holds no photos only adds a warning ("<name>：<reason>").
// `existing` is the library's project list: a chosen folder that already is a folder project, and the
// loose photos of a split parent imported before, give that project's id instead of a new draft.
Prepared prepare(const QList<QUrl> &urls, bool splitParent, bool portraitLooks,
    const QList<ProjectSummary> &existing, const Progress &progress,
    const Services &services = Services::standard());

// The first-level subfolders of a folder that can become projects (directory URLs ending in "/"),
// in the file manager's natural order of their names: no hidden folders, no symbolic links, no
// delivery output folders. Throws CullError naming the folder when it can't be listed.
QList<QUrl> subfolders(const QUrl &folder);

} // namespace ProjectIntake
