#include "model/FileNameEncoding.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <memory>

#include <dirent.h>

namespace FileNameEncoding {

namespace {

enum class Match { none, valid, undecodable };

// How `component` is found among the names on disk of `folder` (bytes; empty for the working folder):
// under its own UTF-8 bytes, or as a name that is not valid UTF-8 and decodes to it.
Match find(const QByteArray &folder, const QString &component)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(
        ::opendir(folder.isEmpty() ? "." : folder.constData()), ::closedir);
    if (!directory)
        return Match::none;
    Match match = Match::none;
    while (const dirent *entry = ::readdir(directory.get())) {
        const QByteArray name(entry->d_name);
        // Decoded the way every listing of the program decodes a name.
        if (QFile::decodeName(name) != component)
            continue;
        if (!name.isValidUtf8())
            return Match::undecodable;
        match = Match::valid;
    }
    return match;
}

} // namespace

QString undecodableText()
{
    return QStringLiteral("文件名不是有效的 UTF-8 编码，无法读取：请先重命名");
}

bool undecodable(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return false;
    QByteArray reached = path.startsWith(u'/') ? QByteArray("/") : QByteArray();
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component.contains(QChar::ReplacementCharacter)) {
            const Match match = find(reached, component);
            if (match != Match::valid)
                return match == Match::undecodable;
        }
        if (!reached.isEmpty() && !reached.endsWith('/'))
            reached += '/';
        reached += QFile::encodeName(component);
    }
    return false;
}

} // namespace FileNameEncoding
