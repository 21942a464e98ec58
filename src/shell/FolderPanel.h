#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class Desk;
class QFileDialog;
class QWidget;

// The platform's chooser of folders or files, run modally over a window: the folder import (several
// folders at once, with the one-project-per-subfolder box), the delivery destination (one folder, new
// folders allowed) and the publishing studio's choosers (folders, or picture files by name filter) go
// through it. Tests put a scripted panel in its place.
//
// Thread contract: main thread; `choose` blocks in a local event loop until the panel closes.
class FolderPanel {
public:
    enum class Mode { folders, files };

    struct Request {
        bool multiple = false; // several folders (or files) may be chosen at once
        bool canCreateFolders = false;
        QString acceptLabel; // the text of the confirm button
        QString checkbox; // the title of an unchecked box under the panel; empty for none
        QUrl start; // the folder shown first; empty leaves the panel's own choice
        Mode mode = Mode::folders; // what can be chosen: folders only, or files only
        // Files mode: the filters offered, the first in force ("图片 (*.jpg *.png …)"; the dialog matches
        // them in any case); empty shows every file.
        QStringList nameFilters;

        bool operator==(const Request &) const = default;
    };

    struct Choice {
        QList<QUrl> folders; // in the panel's order; in files mode, the chosen files
        bool checked = false; // the box, when the request has one

        bool operator==(const Choice &) const = default;
    };

    virtual ~FolderPanel() = default;

    // The confirmed choice, or none when the panel was cancelled.
    virtual std::optional<Choice> choose(QWidget *parent, const Request &request) = 0;
};

// A non-native file dialog: directories only, or files with the request's name filters.
class DialogFolderPanel : public FolderPanel {
public:
    std::optional<Choice> choose(QWidget *parent, const Request &request) override;

    // The dialog `choose` runs, made but not shown; its box, when the request has one, is the child
    // "folder-panel-checkbox".
    static QFileDialog *dialog(QWidget *parent, const Request &request);
};

namespace FolderPanels {

// The folder import: several folders, no new ones, "导入文件夹", the unchecked subfolder box.
FolderPanel::Request importRequest();
// The delivery destination: one folder, new folders allowed, "导出到此处", starting in `root` if given.
FolderPanel::Request destinationRequest(const std::optional<QUrl> &root);

// Runs the folder import over `parent`: a confirmed choice with folders goes to `Desk::install` (all
// folders in order, the box as the split, no portrait looks, no preset type); anything else does nothing.
void importFolders(Desk &desk, FolderPanel &panel, QWidget *parent);

} // namespace FolderPanels
