/*
 * Builds the settings path as text, without creating the folder or file.
 */
#include "model/UserSettings.h"

#include <QStandardPaths>

QString userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/sorvani/sorvani.conf");
}
