/*
 * Answers lookups about a publish target from one constant table, so the names, pixel size and
 * folder of a format stand together in one row.
 */
#include "publish/PublishTarget.h"

#include <numeric>

namespace {

struct TargetRow {
    const char *platform;
    const char *format;
    PublishSpec spec;
    const char *folder;
};

// In the order of the enumeration.
constexpr TargetRow rows[] = {
    { "小红书", "竖版", { 1242, 1656 }, "xhs-34" },
    { "小红书", "方图", { 1080, 1080 }, "xhs-11" },
    { "朋友圈", "竖版", { 1080, 1350 }, "moments-45" },
    { "朋友圈", "方图", { 1080, 1080 }, "moments-11" },
    { "抖音", "竖屏", { 1080, 1920 }, "douyin-916" },
};

// The target's enumeration value is the index and is not checked, so the rows must match the
// enumeration in order and number.
const TargetRow &row(PublishTarget target)
{
    return rows[static_cast<std::size_t>(target)];
}

} // namespace

QString PublishSpec::ratio() const
{
    const int divisor = std::gcd(width, height);
    // The divisor is 0 only when both sides are 0, as in a default PublishSpec, and dividing by it
    // must be avoided. For 1242 × 1656 it is 414, which gives "3:4".
    if (divisor == 0)
        return QStringLiteral("0:0");
    return QStringLiteral("%1:%2").arg(width / divisor).arg(height / divisor);
}

namespace PublishTargets {

QString title(PublishTarget target)
{
    return QString::fromUtf8(row(target).platform) + QStringLiteral(" · ")
        + QString::fromUtf8(row(target).format);
}

PublishSpec spec(PublishTarget target)
{
    return row(target).spec;
}

QString folder(PublishTarget target)
{
    return QString::fromUtf8(row(target).folder);
}

QString nameLabel(PublishTarget target)
{
    return QString::fromUtf8(row(target).platform) + QString::fromUtf8(row(target).format);
}

} // namespace PublishTargets
