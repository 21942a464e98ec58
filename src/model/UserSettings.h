#pragma once

#include <QString>

// The one store of the user's settings: an INI file "sorvani/sorvani.conf" in the XDG config folder,
// looked up anew on each call (so a changed XDG_CONFIG_HOME counts). Open it with
// `QSettings(userSettingsFile(), QSettings::IniFormat)`.
QString userSettingsFile();
