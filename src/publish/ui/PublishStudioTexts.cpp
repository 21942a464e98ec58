/*
 * Turns the studio's numbers and choices into the words shown on screen. The functions hold no
 * state and each works from its arguments and the fixed tables alone, so the panels can call them
 * at every refresh. Sizes and titles are read from `PublishTargets`, which keeps them in one
 * place.
 */
#include "publish/ui/PublishStudioTexts.h"

#include <algorithm>
#include <cmath>

namespace PublishStudioTexts {

QString counts(int sources, int outputs)
{
    return QStringLiteral("%1 张 · %2 个文件").arg(sources).arg(outputs);
}

QString estimate(int sources, int outputs)
{
    // Without sources the number of outputs is ignored and the text asks for pictures instead.
    if (sources == 0)
        return QStringLiteral("先选成片");
    return QStringLiteral("预计 %1 个文件").arg(outputs);
}

QString progress(int done, int total)
{
    return QStringLiteral("%1/%2").arg(done).arg(total);
}

// The fraction is cut off, not rounded: 0.256 becomes 25.6 and reads "25%". The clamp keeps the
// conversion to `qint64` within range, so infinity reads as the upper limit; NaN is not finite and
// reads "0%".
QString percent(double value)
{
    // Stored values are taken as they stand: one far out of range still reads as a number.
    const double whole = std::clamp(std::trunc(value * 100), -1e9, 1e9);
    return QString::number(std::isfinite(whole) ? qint64(whole) : 0) + u'%';
}

QString sizeText(PublishTarget target)
{
    const PublishSpec spec = PublishTargets::spec(target);
    return QStringLiteral("%1×%2 · %3").arg(spec.width).arg(spec.height).arg(spec.ratio());
}

QString targetLine(PublishTarget target)
{
    const PublishSpec spec = PublishTargets::spec(target);
    return QStringLiteral("%1 · %2×%3").arg(PublishTargets::title(target)).arg(spec.width).arg(spec.height);
}

QString fitTitle(PublishFit fit)
{
    // There is no default case, so a compiler can warn when a new value is left out. A value
    // outside the enum gives an empty string.
    switch (fit) {
    case PublishFit::fill:
        return QStringLiteral("裁切填满");
    case PublishFit::fit:
        return QStringLiteral("整张留白");
    case PublishFit::blur:
        return QStringLiteral("模糊补边");
    }
    return {};
}

QString fitExplanation(PublishFit fit)
{
    switch (fit) {
    case PublishFit::fill:
        return QStringLiteral("按平台比例居中裁切，不出现留白");
    case PublishFit::fit:
        return QStringLiteral("整张保留，两侧用底色补齐");
    case PublishFit::blur:
        return QStringLiteral("整张保留，两侧用自身模糊铺底");
    }
    return {};
}

QString kindTitle(WatermarkConfig::Kind kind)
{
    switch (kind) {
    case WatermarkConfig::Kind::none:
        return QStringLiteral("无水印");
    case WatermarkConfig::Kind::text:
        return QStringLiteral("文字");
    case WatermarkConfig::Kind::image:
        return QStringLiteral("Logo 图片");
    }
    return {};
}

namespace {

struct AnchorTexts {
    PublishAnchor anchor;
    const char16_t *mark;
    const char16_t *name;
};

// One entry for each place in the grid, row by row. Entries are found by their `anchor`, so their
// order does not matter to the lookup.
constexpr AnchorTexts anchorTexts[] = {
    { PublishAnchor::topLeft, u"┌", u"左上" },
    { PublishAnchor::topCenter, u"┬", u"上中" },
    { PublishAnchor::topRight, u"┐", u"右上" },
    { PublishAnchor::middleLeft, u"├", u"左中" },
    { PublishAnchor::center, u"＋", u"居中" },
    { PublishAnchor::middleRight, u"┤", u"右中" },
    { PublishAnchor::bottomLeft, u"└", u"左下" },
    { PublishAnchor::bottomCenter, u"┴", u"下中" },
    { PublishAnchor::bottomRight, u"┘", u"右下" },
};

// The result of the search is used without a check for the end, so every anchor passed in must
// have an entry: a new `PublishAnchor` value needs its line in the table.
const AnchorTexts &textsOf(PublishAnchor anchor)
{
    return *std::find_if(std::begin(anchorTexts), std::end(anchorTexts),
        [anchor](const AnchorTexts &texts) { return texts.anchor == anchor; });
}

} // namespace

QString anchorMark(PublishAnchor anchor)
{
    // Called without a length, `fromUtf16` reads up to the terminating zero of the literal.
    return QString::fromUtf16(textsOf(anchor).mark);
}

QString anchorName(PublishAnchor anchor)
{
    return QStringLiteral("水印位置 · ") + QString::fromUtf16(textsOf(anchor).name);
}

// Faces matter only where the picture is cropped; the other two fits keep it whole.
bool showsFaceBadge(const PublishSource &source, PublishFit fit)
{
    return !source.faces.isEmpty() && fit == PublishFit::fill;
}

} // namespace PublishStudioTexts
