#pragma once

#include "library/ProjectSummary.h"
#include "shell/FolderReveal.h"

#include <QString>

#include <optional>

class MainView;
class QMessageBox;

// The work area's three alerts, as window-modal message boxes whose texts are shown as plain text (an
// error or a folder name is never read as markup). Each is built for the value it presents; the binding
// that opens it clears that value when it closes, whichever button closed it.
//
// Thread contract: main thread.
namespace WorkAreaAlerts {

// A message box named `name` on the panel colour: `title` as its text and as the window's title, `message`
// (when not empty) below it, both as plain text; the caller adds the buttons.
QMessageBox *messageBox(const QString &name, const QString &title, const QString &message = {});

// "操作提示" with the error text unchanged (an empty one too) and "知道了".
QMessageBox *errorAlert(const QString &error);

// "1 秒同步 Br / LR 完成" (or, for a sync that did not complete, "1 秒同步 Br / LR 未完成") with the
// notice text; while a job is open first "在文件管理器中打开原目录",
// which opens the job's folder with `openFolder`; then "好的".
QMessageBox *syncNoticeAlert(
    MainView &view, const QString &notice, RevealItem openFolder = openInFileManager);

// The confirmation before `project` is removed: "确认移除" removes it through the workspace, "取消" not.
QMessageBox *removalAlert(MainView &view, const ProjectSummary &project);

// "移除项目「name」？" with the project's title, else its folder's name; "移除项目？" without a project.
QString removalTitle(const std::optional<ProjectSummary> &project);

} // namespace WorkAreaAlerts
