#pragma once

#include "delivery/AdobeDetection.h"

// The label vocabulary the delivery and XMP sync sheets open with, and the remembered choice, kept in the
// user's one settings store (`userSettingsFile`).
//
// Thread contract: main thread.

// `XMPLabelPresets::preferredDefault` over the user's settings.
XMPLabelPresets::AdobeDetection preferredLabelPreset();

// Remembers the preset in the user's settings.
void rememberLabelPreset(XMPLabelPreset preset);
