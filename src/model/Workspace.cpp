#include "model/Workspace.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace {

constexpr char environmentKey[] = "LUMARETH_WORKSPACE";

QUrl directoryUrl(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

} // namespace

std::optional<QString> Workspace::environmentFolder()
{
    if (!qEnvironmentVariableIsSet(environmentKey))
        return std::nullopt;
    // absoluteFilePath keeps the value as given below the working directory (no cleaning of "." or
    // ".."); an absolute value is returned as it is.
    return QDir::current().absoluteFilePath(qEnvironmentVariable(environmentKey));
}

QUrl Workspace::root()
{
    if (const std::optional<QString> folder = environmentFolder())
        return directoryUrl(*folder);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) // no user data folder known: fall back to the home folder
        base = QDir::homePath();
    return directoryUrl(base + QStringLiteral("/Lumareth"));
}
