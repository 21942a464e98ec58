#pragma once

#include "model/RuleModes.h"
#include "model/ShootingType.h"

#include <QString>

// The texts of the rules form that follow the shooting type, and the option titles of its pickers (which
// differ from the modes' stored texts).
//
// Thread contract: pure.
namespace RuleTitles {

// Card ③: "③ 打鸟 / 宠物废片处置", "③ 风光 / 建筑废片处置" or "③ 闭眼 / 跑焦 / 曝光处置".
QString qualityCard(ShootingType type);
// The creative picker over the blur mode.
QString blur(ShootingType type);
// The technical pickers over focus and exposure.
QString focus(ShootingType type);
QString exposure(ShootingType type);
// The same-angle row of card ①, for the types that take the limit.
QString sameAngleRow(ShootingType type);
QString sameAngleNote(ShootingType type);

// "默认筛选", "优先保留", "待复核".
QString option(CreativeMode mode);
// "自动判断", "移入已保留", "移入待复核", "移入已排除", "不拦截".
QString option(QualityMode mode);

} // namespace RuleTitles
