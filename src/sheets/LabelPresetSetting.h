#pragma once

#include "delivery/AdobeDetection.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The label vocabulary the delivery and XMP sync sheets open with, and the remembered choice, kept in the
// user's one settings store (`userSettingsFile`).
//
// Thread contract: main thread.

// `XMPLabelPresets::preferredDefault` over the user's settings.
XMPLabelPresets::AdobeDetection preferredLabelPreset();

// Remembers the preset in the user's settings.
void rememberLabelPreset(XMPLabelPreset preset);

// The three presets as a picker offers them, in the order Bridge (Chinese), Bridge (English),
// Lightroom, each under its own text with the preset's number as its value.
QList<std::pair<QString, QVariant>> labelPresetOptions();
