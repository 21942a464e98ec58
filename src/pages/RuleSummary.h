#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"

#include <QString>

// The one-line summary under the rules form: the quantity, the topic minimums, the same-angle and burst
// limits and, for a wedding, the per-moment floor with the section and moment minimums, joined by " · "
// ("目标 250 张 · 同角度最多 2 张 · 独立环节至少 1 张"). Numbers are plain decimal integers.
//
// Thread contract: pure.
QString ruleSummary(const Rules &rules, ShootingType type);

// What the form says under the summary while the rules are out of range.
QString invalidRulesWarning();
