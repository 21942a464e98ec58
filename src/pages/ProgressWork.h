#pragma once

#include "workspace/BusyWork.h"

#include <QString>

#include <optional>

// What the progress views offer for the running operation: the scan and the technical refresh can be
// stopped, a delivery export cancelled; every other operation (or none) offers nothing.
enum class ProgressAction { stop, cancelExport };

struct ProgressButton {
    QString title;
    ProgressAction action = ProgressAction::stop;

    bool operator==(const ProgressButton &) const = default;
};

namespace ProgressWork {

// The queue strip's button: "暂停筛选" for a scan, "取消补查" for a refresh, none otherwise.
std::optional<ProgressButton> stripButton(const std::optional<BusyWork> &work);
// The progress page's button: "暂停扫描", "取消补查", or "取消导出" for the two exports.
std::optional<ProgressButton> pageButton(const std::optional<BusyWork> &work);
// The unit of the page's count line: "个文件" for the two exports, "张" for everything else.
QString unit(const std::optional<BusyWork> &work);

} // namespace ProgressWork
