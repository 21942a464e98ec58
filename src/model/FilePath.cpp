/*
 * Cuts path strings at the last slash and at the extension's dot, by text alone and without asking
 * the disk. Two private helpers find these positions, and the functions that deal with an
 * extension share one of them, so they agree on where it begins.
 */
#include "model/FilePath.h"

#include <QList>

namespace FilePath {

namespace {

qsizetype nameStart(const QString &path)
{
    // Without a slash the search gives -1, and the name starts at 0.
    return path.lastIndexOf(u'/') + 1;
}

// The index of the extension's dot, or -1 when the last component has no extension.
qsizetype extensionDot(const QString &path)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must lie inside the name. In "f.d/a" the name starts at 4 and the dot is at 1, so
    // there is no extension; a missing dot (-1) fails the same test.
    if (dot <= start || dot == path.size() - 1)
        return -1;
    return dot;
}

} // namespace

QString lastComponent(const QString &path)
{
    return path.mid(nameStart(path));
}

QString folder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString extension(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString stem(const QString &path)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path.mid(start) : path.mid(start, dot - start);
}

QString withoutExtension(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

bool staysInside(const QString &path)
{
    if (path.contains(QChar(0)))
        return false;
    // The split keeps empty parts, so the one emptiness test catches an empty path, a leading or
    // trailing "/" and "a//b".
    for (const QStringView component : QStringView(path).split(u'/')) {
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
    }
    return true;
}

} // namespace FilePath
