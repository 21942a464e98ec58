#pragma once

#include "model/CullError.h"

#include <QString>

// The Publish Studio's error. Its message is shown to the photographer unchanged:
//   unreadable       "读不出这张图：" + the file name
//   undecodableName  the file name + "：文件名不是有效的 UTF-8 编码，无法读取：请先重命名" (the name on
//                    disk is not valid UTF-8, model/FileNameEncoding.h)
//   renderFailed     "渲染失败：" + the reason
//   writeFailed      "写入失败：" + the file name, then "：" and why when that is known ("磁盘空间不足",
//                    "位置为只读", "“xhs-34”不是文件夹（可能是链接），未写入。", the system's own text …)
//   noTargets        "没有选择平台"
class PublishError : public CullError {
public:
    enum class Kind {
        unreadable,
        undecodableName,
        renderFailed,
        writeFailed,
        noTargets,
    };

    PublishError(Kind kind, const QString &payload = {});

    Kind kind() const noexcept { return m_kind; }
    const QString &payload() const noexcept { return m_payload; }

    // The message of a case with its payload.
    static QString description(Kind kind, const QString &payload = {});

private:
    Kind m_kind;
    QString m_payload;
};
