/*
 * Turns a project summary into the finished texts, symbol and colour of one row. `projectRow`
 * fills the fields from the summary and passes its own running flag on to `scanState`.
 */
#include "pages/ProjectRow.h"

#include "model/EnumText.h"
#include "shell/Colors.h"
#include "workspace/ProjectFolderName.h"

// The first matching case wins, so a running project shows no counts. With 120 of 300 scanned it
// reads "暂停 · 120/300", with none scanned "待筛选 · 300 张".
QString scanState(const ProjectSummary &summary, bool running)
{
    if (running)
        return QStringLiteral("筛选中");
    if (summary.finished)
        return QStringLiteral("已筛选 · %1 张").arg(summary.scannedCount);
    if (summary.scannedCount > 0)
        return QStringLiteral("暂停 · %1/%2").arg(summary.scannedCount).arg(summary.inputCount);
    if (summary.inputCount > 0)
        return QStringLiteral("待筛选 · %1 张").arg(summary.inputCount);
    return QStringLiteral("待筛选");
}

QString projectName(const ProjectSummary &summary)
{
    return summary.projectTitle.value_or(projectFolderName(summary.root));
}

ProjectRow projectRow(const ProjectSummary &summary, const std::optional<QUuid> &runningProject)
{
    ProjectRow row;
    row.id = summary.id;
    // An empty `runningProject` compares unequal to any id, so no row is marked as running.
    row.running = runningProject == summary.id;
    row.folderName = projectFolderName(summary.root);
    row.name = projectName(summary);

    if (summary.finished)
        row.symbol = QStringLiteral("checkmark.circle.fill");
    else if (row.running)
        row.symbol = QStringLiteral("clock.fill");
    else if (summary.failure)
        row.symbol = QStringLiteral("exclamationmark.circle.fill");
    else
        row.symbol = QStringLiteral("folder.fill");
    // Chosen separately from the symbol: a project running again after a failure shows the clock
    // in coral.
    row.tint = summary.finished ? Colors::mint() : summary.failure ? Colors::coral() : Colors::gold();

    // A failure is shown even on a finished project, next to its check mark.
    if (summary.failure) {
        row.detailKind = ProjectRow::Detail::failure;
        row.detail = *summary.failure;
    } else if (summary.typeSuggestion) {
        row.detailKind = ProjectRow::Detail::reason;
        row.detail = summary.typeSuggestion->reason;
    } else {
        row.detailKind = ProjectRow::Detail::path;
        // The folder's path as the photographer knows it, without the "/" that marks a folder URL.
        row.detail = summary.root.toLocalFile();
        // The length check keeps a path that is only "/" from becoming empty.
        if (row.detail.size() > 1 && row.detail.endsWith(u'/'))
            row.detail.chop(1);
    }

    row.typeName = displayName(summary.type);
    row.quantity = summary.rules.quantityLabel();
    row.state = scanState(summary, row.running);
    row.openTitle = summary.finished ? QStringLiteral("查看结果") : QStringLiteral("项目设置");
    row.openName = row.folderName + u' ' + row.openTitle;
    row.removeName = QStringLiteral("移除项目 ") + row.name;
    return row;
}
