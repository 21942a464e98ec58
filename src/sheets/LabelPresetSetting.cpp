/*
 * Connects the label preset choice with the user's settings file. Each read or write opens its own
 * QSettings on that file, so no preset is cached here, and the picker's options are built afresh
 * on each call.
 */
#include "sheets/LabelPresetSetting.h"

#include "model/UserSettings.h"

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

QList<std::pair<QString, QVariant>> labelPresetOptions()
{
    QList<std::pair<QString, QVariant>> options;
    for (const XMPLabelPreset preset :
        { XMPLabelPreset::bridgeCN, XMPLabelPreset::bridgeEN, XMPLabelPreset::lightroom })
        options.append({ rawValue(preset), int(preset) });
    return options;
}
