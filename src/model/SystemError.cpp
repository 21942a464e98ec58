/*
 * Builds a readable failure sentence from a name and an error; the overload taking an error number
 * wraps it in an error code and hands it to the other.
 */
#include "model/SystemError.h"

#include <cerrno>

namespace {

QString reason(const std::error_code &error)
{
    // The errno constants have their meaning only in these two categories. The same number from
    // another category could be a different error, so it goes straight to its own message.
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        switch (error.value()) {
        case EACCES:
        case EPERM:
            return QStringLiteral("没有访问权限");
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return QStringLiteral("磁盘空间不足");
        case EROFS:
            return QStringLiteral("位置为只读");
        case ENOENT:
            return QStringLiteral("文件不存在");
        case EIO:
            return QStringLiteral("读写出错");
        default:
            break;
        }
    }
    return QString::fromStdString(error.message());
}

} // namespace

QString systemErrorSentence(const QString &name, const std::error_code &error)
{
    return name + QStringLiteral("：") + reason(error);
}

QString systemErrorSentence(const QString &name, int errorNumber)
{
    return systemErrorSentence(name, std::error_code(errorNumber, std::generic_category()));
}
