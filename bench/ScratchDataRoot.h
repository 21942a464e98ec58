#pragma once

// What the benchmarks that build a project library share: they write only into a data root that holds
// no library yet, so that no photographer's library is ever touched.

#include "model/Workspace.h"

#include <QFileInfo>
#include <QString>

#include <optional>

// Why the data root named by LUMARETH_WORKSPACE can't be used, or none when it is set and holds no
// library.
inline std::optional<QString> scratchDataRootProblem()
{
    if (!qEnvironmentVariableIsSet("LUMARETH_WORKSPACE"))
        return QStringLiteral("set LUMARETH_WORKSPACE to an empty scratch folder");
    const QString root = Workspace::root().toLocalFile();
    for (const char *name : { "project-library.json", "current.json", "Projects" }) {
        if (QFileInfo::exists(root + QLatin1String(name)))
            return QStringLiteral("%1 already holds a library; use an empty folder").arg(root);
    }
    return std::nullopt;
}
