/*
 * Maps shooting types and rule modes to the Chinese texts of the form. Types without wording of
 * their own fall back to a general text, while each mode has its own title.
 */
#include "pages/RuleTitles.h"

namespace RuleTitles {

QString qualityCard(ShootingType type)
{
    switch (type) {
    case ShootingType::animal:
        return QStringLiteral("③ 打鸟 / 宠物废片处置");
    case ShootingType::landscape:
        return QStringLiteral("③ 风光 / 建筑废片处置");
    // Also takes weddings and other types, so a new shooting type gets this title until it has a
    // case here.
    default:
        return QStringLiteral("③ 闭眼 / 跑焦 / 曝光处置");
    }
}

QString blur(ShootingType type)
{
    switch (type) {
    case ShootingType::landscape:
        return QStringLiteral("慢门流水 / 长曝光");
    case ShootingType::animal:
        return QStringLiteral("飞鸟动感拖影");
    default:
        return QStringLiteral("有意模糊 / 柔焦");
    }
}

QString focus(ShootingType type)
{
    switch (type) {
    case ShootingType::animal:
        return QStringLiteral("羽翼 / 眼部跑焦");
    case ShootingType::landscape:
        return QStringLiteral("手持抖动 / 失焦");
    default:
        return QStringLiteral("失焦和抖动");
    }
}

QString exposure(ShootingType type)
{
    // Animals share the general text here, though blur and focus have wording for them.
    if (type == ShootingType::landscape)
        return QStringLiteral("死白过曝 / 死黑欠曝");
    return QStringLiteral("曝光异常（过曝 / 死黑）");
}

QString sameAngleRow(ShootingType type)
{
    if (type == ShootingType::landscape)
        return QStringLiteral("同机位相似构图最多留");
    return QStringLiteral("同角度连拍最多留");
}

QString sameAngleNote(ShootingType type)
{
    // Both notes promise that 0 lifts the limit, which agrees with ruleSummary leaving out a limit
    // of 0.
    if (type == ShootingType::landscape)
        return QStringLiteral("同一机位连续多张自动选最锐利 1 张；填 0 不限制。");
    return QStringLiteral("每个角度优先选 1 张；动作或构图明显变化会单独择优。填 0 不限制。");
}

QString option(CreativeMode mode)
{
    switch (mode) {
    case CreativeMode::standard:
        return QStringLiteral("默认筛选");
    case CreativeMode::prefer:
        return QStringLiteral("优先保留");
    case CreativeMode::review:
        return QStringLiteral("待复核");
    }
    // Reached only by a value outside the listed modes, which gets an empty title; without a
    // default, compilers can warn about a mode left unhandled.
    return {};
}

QString option(QualityMode mode)
{
    switch (mode) {
    case QualityMode::automatic:
        return QStringLiteral("自动判断");
    case QualityMode::keep:
        return QStringLiteral("移入已保留");
    case QualityMode::review:
        return QStringLiteral("移入待复核");
    case QualityMode::exclude:
        return QStringLiteral("移入已排除");
    case QualityMode::ignore:
        return QStringLiteral("不拦截");
    }
    return {};
}

} // namespace RuleTitles
