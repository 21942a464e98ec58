/*
 * Builds message boxes and returns them unshown and without a parent. One shared builder sets the
 * texts and the colour; each alert then adds its buttons and connects their actions. Those actions
 * hold copies of the folder or project id, so they act on what the box was built for even if the
 * desk moves on.
 */
#include "shell/WorkAreaAlerts.h"

#include "shell/Colors.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"
#include "workspace/ProjectFolderName.h"
#include "workspace/SyncNotice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace WorkAreaAlerts {

QMessageBox *messageBox(const QString &name, const QString &title, const QString &message)
{
    auto *box = new QMessageBox;
    box->setObjectName(name);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    // Creates the label looked up below, so it has to come first. An empty message creates none,
    // which the null check covers.
    box->setInformativeText(message);
    // The message box reads its second line as markup when it looks like some.
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setMinimumWidth(340);
    }
    // Raised from the window's canvas, as every sheet.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Colors::panel());
    box->setPalette(palette);
    return box;
}

QMessageBox *errorAlert(const QString &error)
{
    QMessageBox *box = messageBox(QStringLiteral("alert-error"), QStringLiteral("操作提示"), error);
    box->setEscapeButton(box->addButton(QStringLiteral("知道了"), QMessageBox::RejectRole));
    return box;
}

QMessageBox *syncNoticeAlert(MainView &view, const QString &notice, RevealItem openFolder)
{
    QMessageBox *box = messageBox(QStringLiteral("alert-sync"), syncNoticeTitle(notice), notice);
    // Decided once, when the box is built: a job opened later adds no button.
    if (const std::optional<WeddingJob> &job = view.desk().job()) {
        QPushButton *open
            = box->addButton(QStringLiteral("在文件管理器中打开原目录"), QMessageBox::AcceptRole);
        QObject::connect(open, &QPushButton::clicked, box,
            [root = job->root, openFolder = std::move(openFolder)] { openFolder(root); });
    }
    box->setEscapeButton(box->addButton(QStringLiteral("好的"), QMessageBox::RejectRole));
    return box;
}

QMessageBox *removalAlert(MainView &view, const ProjectSummary &project)
{
    QMessageBox *box = messageBox(QStringLiteral("alert-remove"), removalTitle(project),
        QStringLiteral("仅移除 Sorvani 中的项目记录与本机预览缓存，不会删除原始底片文件夹或已导出的照片。"));
    QPushButton *confirm = box->addButton(QStringLiteral("确认移除"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Return and Escape both lead to cancelling, so removal takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The desk is held by pointer and must outlive the box; the id is copied because `project` is
    // only a reference.
    QObject::connect(confirm, &QPushButton::clicked, box,
        [desk = &view.desk(), id = project.id] { desk->deleteProject(id); });
    return box;
}

QString removalTitle(const std::optional<ProjectSummary> &project)
{
    if (!project)
        return QStringLiteral("移除项目？");
    // Only an absent title falls back to the folder's name; one that is set but empty is used as
    // it stands.
    const QString name = project->projectTitle.value_or(projectFolderName(project->root));
    return QStringLiteral("移除项目「") + name + QStringLiteral("」？");
}

} // namespace WorkAreaAlerts
