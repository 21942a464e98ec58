#pragma once

#include <QString>

#include <optional>

// What the progress views offer for the running operation, chosen by its busy text compared as a whole:
// the scan and the technical refresh can be stopped, a delivery export cancelled.
enum class ProgressAction { stop, cancelExport };

struct ProgressButton {
    QString title;
    ProgressAction action = ProgressAction::stop;

    bool operator==(const ProgressButton &) const = default;
};

namespace ProgressTitle {

inline const QString scan = QStringLiteral("扫描底片");
inline const QString refresh = QStringLiteral("更新主题与技术识别");
inline const QString fastExport = QStringLiteral("极速导出原片");
inline const QString verifiedExport = QStringLiteral("复制并校验原片");

// The queue strip's button: "暂停筛选" for a scan, "取消补查" for a refresh, none otherwise.
std::optional<ProgressButton> stripButton(const QString &title);
// The progress page's button: "暂停扫描", "取消补查", or "取消导出" for the two exports.
std::optional<ProgressButton> pageButton(const QString &title);
// The unit of the page's count line: "个文件" for the two exports, "张" for everything else.
QString unit(const QString &title);

} // namespace ProgressTitle
