/*
 * Checks a job's selection rules, words the gap between a kept count and the wanted quantity, and
 * supplies fallbacks for some optional fields. Nothing here changes or clamps a field, so
 * `countNotice` and `quantityLabel` work on the stored numbers even where `valid` returns false.
 * What `count` and `upper` mean depends on `quantity`, so the methods that use them switch on the
 * mode first.
 */
#include "model/Rules.h"

#include <QtGlobal>

namespace {

// An absent value passes, since its reader falls back to a default; both bounds are inclusive.
bool within(const std::optional<int> &value, int low, int high)
{
    return !value || (*value >= low && *value <= high);
}

// An absent or empty map passes; otherwise one minimum outside 0 to 99 fails the whole map.
template <class K> bool minimumsWithin(const std::optional<std::map<K, int>> &minimums)
{
    if (!minimums)
        return true;
    for (const auto &[key, minimum] : *minimums) {
        if (minimum < 0 || minimum > 99)
            return false;
    }
    return true;
}

QString photos(qint64 difference)
{
    return QStringLiteral(" %1 张").arg(difference);
}

} // namespace

bool Rules::valid() const
{
    if (!within(burstLimit, 1, 99) || !within(sameAngleLimit, 0, 99) || !within(formalGroupLimit, 1, 99)
        || !within(weddingMinimum, 0, 99))
        return false;
    if (!minimumsWithin(momentMinimums) || !minimumsWithin(topicMinimums) || !minimumsWithin(sectionMinimums))
        return false;
    // `upper` counts only for a range and `count` is ignored when unlimited, so leftover numbers
    // of another mode don't fail the check.
    switch (quantity) {
    case QuantityMode::unlimited:
        return true;
    case QuantityMode::range:
        return count >= 1 && upper >= count;
    case QuantityMode::target:
    case QuantityMode::cap:
        return count > 0;
    }
    Q_UNREACHABLE();
}

std::optional<QString> Rules::countNotice(int kept) const
{
    // In 64 bits, so that no pair of stored counts can overflow the difference.
    const qint64 k = kept;
    switch (quantity) {
    case QuantityMode::unlimited:
        return std::nullopt;
    case QuantityMode::target:
        // With a target of 600, 612 kept gives "比目标多 12 张", 590 gives "离目标差 10 张" and exactly 600
        // gives no notice.
        if (k > count)
            return QStringLiteral("比目标多") + photos(k - count);
        if (k < count)
            return QStringLiteral("离目标差") + photos(count - k);
        return std::nullopt;
    case QuantityMode::range:
        if (k < count)
            return QStringLiteral("比范围下限少") + photos(count - k);
        if (k > upper)
            return QStringLiteral("比范围上限多") + photos(k - upper);
        return std::nullopt;
    case QuantityMode::cap:
        if (k > count)
            return QStringLiteral("超出交付上限") + photos(k - count);
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

QString Rules::quantityLabel() const
{
    switch (quantity) {
    case QuantityMode::unlimited:
        return QStringLiteral("不限");
    case QuantityMode::target:
        return QStringLiteral("目标 %1 张").arg(count);
    case QuantityMode::range:
        return QStringLiteral("%1–%2 张").arg(count).arg(upper);
    case QuantityMode::cap:
        return QStringLiteral("最多 %1 张").arg(count);
    }
    Q_UNREACHABLE();
}

QualityRules Rules::quality() const
{
    return technicalRules.value_or(QualityRules {});
}

int Rules::maxPerAngle() const
{
    return sameAngleLimit.value_or(1);
}

int Rules::minimum(WeddingMoment moment) const
{
    // A moment's own entry wins, even when it is 0; a moment without one takes the general
    // minimum, and 1 when that is absent too.
    if (momentMinimums) {
        if (const auto found = momentMinimums->find(moment); found != momentMinimums->end())
            return found->second;
    }
    return minimumPerMoment();
}

int Rules::minimumPerMoment() const
{
    return weddingMinimum.value_or(1);
}
