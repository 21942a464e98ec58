/*
 * Strips trailing slashes before taking the last component: "/a/b//" gives "b", and "/" stays "/".
 */
#include "workspace/ProjectFolderName.h"

#include "model/FilePath.h"

QString projectFolderName(const QUrl &root)
{
    QString path = root.path();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QString name = FilePath::lastComponent(path);
    return name.isEmpty() ? path : name;
}
