#include "sheets/LabelPresetSetting.h"

#include "shell/UserSettings.h"

#include <QSettings>

XMPLabelPresets::AdobeDetection preferredLabelPreset()
{
    return XMPLabelPresets::preferredDefault(QSettings(userSettingsFile(), QSettings::IniFormat));
}

void rememberLabelPreset(XMPLabelPreset preset)
{
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    XMPLabelPresets::savePreferred(preset, settings);
}
