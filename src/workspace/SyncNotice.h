#pragma once

#include "delivery/InPlaceXMPSync.h"
#include "delivery/XMPLabelPreset.h"

#include <QString>

// The notice shown after an in-place XMP sync: what was written under which label vocabulary, what was
// skipped, what failed (with up to three of the failures' descriptions) and how to find the photos in
// the Adobe application. Lines joined by a line feed. Pure; any thread.
QString syncNotice(const Delivery::InPlaceXMPResult &result, XMPLabelPreset preset, int keepDefaultRating);
