/*
 * Turns the rules into one line by collecting parts in a fixed order and joining them; limits that
 * are not set add nothing.
 */
#include "pages/RuleSummary.h"

#include "model/ShootingTypeCapabilities.h"
#include "model/ShootingTypeThemes.h"

#include <QStringList>

namespace {

QString atLeast(const QString &name, int count)
{
    // arg applies to the literal alone, before the name is joined on, so a percent sign in the
    // name is left as it is.
    return name + QStringLiteral("至少 %1 张").arg(count);
}

// The minimums of `map` in the order of `order`, each as "<name>至少 N 张".
template <class K>
void appendMinimums(QStringList &parts, const std::optional<std::map<K, int>> &map, const QList<K> &order)
{
    if (!map)
        return;
    // Walks the given order rather than the map's own, so a key missing from that list is left
    // out.
    for (K key : order) {
        if (const auto found = map->find(key); found != map->end())
            parts.append(atLeast(rawValue(key), found->second));
    }
}

} // namespace

QString ruleSummary(const Rules &rules, ShootingType type)
{
    QStringList parts { rules.quantityLabel() };
    appendMinimums(parts, rules.topicMinimums, Topics::tags());
    // 0 means no limit, so it is not mentioned, nor is a limit the type does not support.
    if (supportsSameAngleLimit(type) && rules.maxPerAngle() > 0)
        parts.append(QStringLiteral("同角度最多 %1 张").arg(rules.maxPerAngle()));
    if (rules.burstLimit)
        parts.append(QStringLiteral("同动作连拍最多 %1 张").arg(*rules.burstLimit));
    if (type == ShootingType::wedding) {
        parts.append(QStringLiteral("独立环节至少 %1 张").arg(rules.minimumPerMoment()));
        appendMinimums(parts, rules.sectionMinimums, allCases<WeddingSection>());
        appendMinimums(parts, rules.momentMinimums, allCases<WeddingMoment>());
    }
    return parts.join(QStringLiteral(" · "));
}

QString invalidRulesWarning()
{
    return QStringLiteral("请检查张数。同角度与环节张数填 0–99，相似照与合影上限填 1–99。");
}
