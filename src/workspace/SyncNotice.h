#pragma once

#include "delivery/InPlaceXMPSync.h"
#include "delivery/XMPLabelPreset.h"

#include <QString>

// The notice shown after an in-place XMP sync: what was written under which label vocabulary, what was
// skipped, what failed (with up to three of the failures' descriptions) and how to find the photos in
// the Adobe application. Lines joined by a line feed. A sync that wrote nothing at all while photos
// failed says it did not complete; every other sync says it completed. Pure; any thread.
QString syncNotice(const Delivery::InPlaceXMPResult &result, XMPLabelPreset preset, int keepDefaultRating);

// The title of the alert that shows a notice: "1 秒同步 Br / LR 未完成" for the notice of a sync that
// did not complete, else "1 秒同步 Br / LR 完成".
QString syncNoticeTitle(const QString &notice);
