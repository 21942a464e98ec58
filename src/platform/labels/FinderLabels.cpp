#include "platform/labels/FinderLabels.h"

#include "model/CullError.h"
#include "model/FilePath.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <iterator>
#include <optional>

#include <sys/xattr.h>

namespace FinderLabels {

namespace {

constexpr const char *tagsAttribute = "user.xdg.tags";
constexpr const char *labelAttribute = "user.sorvani.label";
constexpr const char *probeAttribute = "user.sorvani.probe";

// The label numbers in the order of FinderColor: red, orange, yellow, green, blue, purple, gray.
constexpr int labelNumbers[] = { 6, 7, 5, 2, 4, 3, 1 };
static_assert(std::size(labelNumbers) == std::size(EnumTable<FinderColor>::entries));

bool set(const QByteArray &path, const char *name, const QByteArray &value)
{
    return ::lsetxattr(path.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// The attribute's value equals `expected` (read with one byte to spare, so a longer value differs).
bool holds(const QByteArray &path, const char *name, const QByteArray &expected)
{
    QByteArray value(expected.size() + 1, '\0');
    const ssize_t length = ::lgetxattr(path.constData(), name, value.data(), size_t(value.size()));
    return length == expected.size() && value.left(length) == expected;
}

// The whole value of an attribute or name list, read by `read(buffer, size)` (size 0 asks for the
// length); retried when it grows between the two calls. Nothing, with errno set, on failure.
template <typename Read> std::optional<QByteArray> whole(Read read)
{
    for (;;) {
        const ssize_t length = read(nullptr, 0);
        if (length < 0)
            return std::nullopt;
        QByteArray value(length, '\0');
        const ssize_t got = read(value.data(), size_t(value.size()));
        if (got >= 0)
            return value.left(got);
        if (errno != ERANGE)
            return std::nullopt;
    }
}

} // namespace

void apply(FinderColor color, const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray tags = rawValue(color).toUtf8();
    const QByteArray label = QByteArray::number(labelNumbers[static_cast<size_t>(color)]);
    const bool written = set(path, tagsAttribute, tags) && set(path, labelAttribute, label);
    if (!written || !holds(path, tagsAttribute, tags) || !holds(path, labelAttribute, label))
        throw CullError(QStringLiteral("无法写入文件管理器颜色标记：") + FilePath::lastComponent(file)
            + QStringLiteral("。请尝试导出到支持文件管理器标记的本地磁盘。"));
}

bool supportsFinderLabels(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray probe("1");
    if (::setxattr(path.constData(), probeAttribute, probe.constData(), size_t(probe.size()), 0) != 0)
        return false;
    return ::removexattr(path.constData(), probeAttribute) == 0;
}

bool copyUserAttributes(int from, int to)
{
    const std::optional<QByteArray> names
        = whole([&](char *buffer, size_t size) { return ::flistxattr(from, buffer, size); });
    if (!names)
        return errno == ENOTSUP;
    for (const QByteArray &name : names->split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const std::optional<QByteArray> value = whole(
            [&](char *buffer, size_t size) { return ::fgetxattr(from, name.constData(), buffer, size); });
        if (!value || ::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

} // namespace FinderLabels
