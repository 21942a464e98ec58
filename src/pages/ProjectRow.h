#pragma once

#include "library/ProjectSummary.h"

#include <QColor>
#include <QString>
#include <QUuid>

#include <optional>

// What one project row shows, derived from the project's summary and the project being scanned: the
// badge, the name block, the type tag, the state block and the labels of its two buttons. The home page
// and the library page show the same rows.
struct ProjectRow {
    // The line under the name: the last scan's failure, else the reason of the suggested type, else the
    // source folder's path.
    enum class Detail { failure, reason, path };

    QUuid id;
    QString name; // the project's title, else its folder name
    QString folderName; // the last component of the source folder
    QString symbol; // the badge's symbol: finished, else running, else failed, else a folder
    QColor tint; // mint when finished, else coral after a failure, else gold (running plays no part)
    Detail detailKind = Detail::path;
    QString detail;
    QString typeName;
    QString quantity; // the delivery quantity of the rules
    QString state; // the scan state under it
    QString openTitle; // "查看结果" or "项目设置"
    QString openName; // accessible name of the open button: folder name, a space and its title
    QString removeName; // accessible name of the remove button: "移除项目 " and the name
    bool running = false;

    bool operator==(const ProjectRow &) const = default;
};

// The name a project goes by: its title, else its folder's name.
QString projectName(const ProjectSummary &summary);

// Thread contract: pure.
ProjectRow projectRow(const ProjectSummary &summary, const std::optional<QUuid> &runningProject);

// The row's scan state: "筛选中", "已筛选 · N 张", "暂停 · P/I", "待筛选 · I 张" or "待筛选".
QString scanState(const ProjectSummary &summary, bool running);

// The texts every row shares.
namespace ProjectRowText {
inline const QString removeHelp = QStringLiteral("移除此项目（不删除原片）");
inline const QString reveal = QStringLiteral("在文件管理器中显示原片文件夹");
inline const QString remove = QStringLiteral("移除项目…");
} // namespace ProjectRowText
