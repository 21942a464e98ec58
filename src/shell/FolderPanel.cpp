/*
 * Turns a Request into a configured Qt file dialog, runs it modally and reduces the outcome to a
 * Choice or none. `dialog` does the setup, and `choose` runs it, reads back the URLs and the box,
 * and deletes it. The FolderPanels functions supply the ready-made requests, and importFolders
 * passes a confirmed choice to the desk.
 */
#include "shell/FolderPanel.h"

#include "workspace/Desk.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include <memory>

// The caller receives the dialog and may delete it before the parent does, as `choose` does; Qt
// then removes it from the parent's children.
QFileDialog *DialogFolderPanel::dialog(QWidget *parent, const Request &request)
{
    auto *dialog = new QFileDialog(parent);
    // The steps below reach into the dialog's item views and grid layout, which exist as widgets
    // only in Qt's own dialog. A native one would offer no place for the box or the wider
    // selection.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (request.mode == FolderPanel::Mode::files) {
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog->setNameFilters(request.nameFilters);
    } else {
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setFileMode(QFileDialog::Directory);
    }
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);
    // Items by name, as the desktop's chooser lists them; the detail columns remain a click away.
    dialog->setViewMode(QFileDialog::List);
    if (!request.start.isEmpty())
        dialog->setDirectoryUrl(request.start);
    // The folder dialog's views pick one folder; for several they take the usual extended selection.
    if (request.multiple && request.mode == FolderPanel::Mode::folders) {
        // This has to follow setFileMode, which sets the selection mode of the file views itself
        // and would undo the change.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Without the new-folder button the dialog makes no folders.
    if (!request.canCreateFolders)
        dialog->setOption(QFileDialog::ReadOnly);

    if (!request.checkbox.isEmpty()) {
        auto *box = new QCheckBox(request.checkbox);
        box->setObjectName(QStringLiteral("folder-panel-checkbox"));
        // rowCount is the first free row, so the box goes below everything else and spans the full
        // width. Adding it also makes it a child of the dialog, which is how `choose` finds it by
        // name.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return dialog;
}

std::optional<FolderPanel::Choice> DialogFolderPanel::choose(QWidget *parent, const Request &request)
{
    // Deletes the dialog on each way out; the URLs and the box state are copied into the choice
    // before that.
    const std::unique_ptr<QFileDialog> dialog(DialogFolderPanel::dialog(parent, request));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("folder-panel-checkbox"));
    // A request without a checkbox finds no box, and `checked` is then false.
    Choice choice { dialog->selectedUrls(), box && box->isChecked() };
    // Holds a single-choice request to one entry whatever the dialog returned: of three URLs the
    // first is kept.
    if (!request.multiple && choice.folders.size() > 1)
        choice.folders = choice.folders.mid(0, 1);
    return choice;
}

namespace FolderPanels {

FolderPanel::Request importRequest()
{
    return { .multiple = true,
        .canCreateFolders = false,
        .acceptLabel = QStringLiteral("导入文件夹"),
        .checkbox = QStringLiteral("将一个上级文件夹的各一级子文件夹分别建为项目"),
        .start = {} };
}

// Without a root the start is an empty URL, which `dialog` skips, leaving the first folder to Qt.
FolderPanel::Request destinationRequest(const std::optional<QUrl> &root)
{
    return { .multiple = false,
        .canCreateFolders = true,
        .acceptLabel = QStringLiteral("导出到此处"),
        .checkbox = {},
        .start = root.value_or(QUrl()) };
}

void importFolders(Desk &desk, FolderPanel &panel, QWidget *parent)
{
    const std::optional<FolderPanel::Choice> choice = panel.choose(parent, importRequest());
    // A panel may also return a choice with no folders in it, so having a choice is not enough to
    // start an import.
    if (!choice || choice->folders.isEmpty())
        return;
    desk.install(choice->folders, choice->checked, false, std::nullopt);
}

} // namespace FolderPanels
