#include "grouping/SceneCues.h"

#include "model/Photo.h"

#include <QList>

#include <algorithm>

namespace {

using CaptureScenes::Cue;
using CaptureScenes::Palette;

// How far a setting test looks on either side of a boundary, and how many cues each side needs.
constexpr qsizetype windowCues = 7;
constexpr qsizetype neededCues = 4;
// The after window ends with the first frame taken more than this long after the boundary frame.
constexpr double afterWindowSeconds = 55.0;

// A frame belongs to the after window of frame `first`: the same scene folder, and taken no more than
// 55 s after it, or both undated.
bool followsClosely(const Cue &first, const Cue &cue)
{
    if (cue.folder != first.folder)
        return false;
    const std::optional<double> &start = first.photo->captured;
    const std::optional<double> &time = cue.photo->captured;
    if (!start || !time)
        return !start && !time;
    return *time - *start <= afterWindowSeconds;
}

QList<const Palette *> palettes(std::span<const Cue> cues)
{
    QList<const Palette *> result;
    for (const Cue &cue : cues) {
        if (cue.palette)
            result.append(&*cue.palette);
    }
    return result;
}

Palette meanPalette(const QList<const Palette *> &palettes)
{
    Palette mean {};
    for (const Palette *palette : palettes) {
        for (size_t bin = 0; bin < mean.size(); ++bin)
            mean[bin] += (*palette)[bin];
    }
    for (double &bin : mean)
        bin /= double(palettes.size());
    return mean;
}

// How many of the palettes lie strictly closer to `own` than to `other`.
qsizetype closerTo(const QList<const Palette *> &palettes, const Palette &own, const Palette &other)
{
    return std::count_if(palettes.begin(), palettes.end(), [&](const Palette *palette) {
        return CaptureScenes::paletteDistance(*palette, own)
            < CaptureScenes::paletteDistance(*palette, other);
    });
}

// The palette distance a boundary needs: the longer the pause, the smaller the change that cuts.
double requiredDistance(std::optional<double> gap)
{
    if (!gap || *gap < 28.0)
        return 0.47;
    return *gap < 45.0 ? 0.41 : 0.32;
}

} // namespace

namespace CaptureScenes {

std::optional<Setting> predominantSetting(std::span<const Cue> cues)
{
    const qsizetype n = qsizetype(cues.size());
    const qsizetype inside = std::count_if(
        cues.begin(), cues.end(), [](const Cue &cue) { return cue.setting == Setting::inside; });
    const qsizetype outside = std::count_if(
        cues.begin(), cues.end(), [](const Cue &cue) { return cue.setting == Setting::outside; });
    if (inside >= 3 && 2 * inside >= n && outside == 0)
        return Setting::inside;
    if (outside >= 3 && 2 * outside >= n && inside == 0)
        return Setting::outside;
    return std::nullopt;
}

bool changesSetting(std::span<const Cue> cues, qsizetype boundary, qsizetype start, std::optional<double> gap)
{
    const qsizetype count = qsizetype(cues.size());
    const qsizetype beforeStart = std::max(start, boundary - windowCues);
    const std::span<const Cue> before = cues.subspan(beforeStart, boundary - beforeStart);
    qsizetype afterEnd = boundary;
    while (
        afterEnd < std::min(boundary + windowCues, count) && followsClosely(cues[boundary], cues[afterEnd]))
        ++afterEnd;
    const std::span<const Cue> after = cues.subspan(boundary, afterEnd - boundary);
    if (qsizetype(before.size()) < neededCues || qsizetype(after.size()) < neededCues)
        return false;

    const std::optional<Setting> settingBefore = predominantSetting(before);
    const std::optional<Setting> settingAfter = predominantSetting(after);
    const bool settingChanged = settingBefore && settingAfter && *settingBefore != *settingAfter;
    if (gap && *gap < 28.0 && !settingChanged)
        return false;

    const QList<const Palette *> keptBefore = palettes(before);
    const QList<const Palette *> keptAfter = palettes(after);
    if (keptBefore.size() < neededCues || keptAfter.size() < neededCues)
        return settingChanged;
    const Palette meanBefore = meanPalette(keptBefore);
    const Palette meanAfter = meanPalette(keptAfter);
    const double distance = paletteDistance(meanBefore, meanAfter);
    if (settingChanged && distance >= 0.2)
        return true;
    if (distance < requiredDistance(gap))
        return false;
    // Both sides must hold together: three quarters of each side nearer its own mean than the other's.
    return 4 * closerTo(keptBefore, meanBefore, meanAfter) >= 3 * keptBefore.size()
        && 4 * closerTo(keptAfter, meanAfter, meanBefore) >= 3 * keptAfter.size();
}

} // namespace CaptureScenes
