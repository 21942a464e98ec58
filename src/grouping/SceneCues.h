#pragma once

#include "model/WeddingMoment.h"

#include <QString>

#include <array>
#include <optional>
#include <span>

struct Photo;

// What the scene segmentation reads of each photo, and the test for a change of colour, light and
// setting at a boundary. Internal to CaptureScenes::classify; declared here so that tests can drive the
// palette and the setting test with synthetic values.
//
// Thread contract: pure functions over values; any thread may call them.
namespace CaptureScenes {

enum class Setting { inside, outside };

// The frame's colours in 20 bins: five colour classes (bases 0 neutral, 4 green, 8 cool, 12 between
// cool and warm, 16 warm) of four brightness levels each (0 darkest to 3 brightest), bin = base + level.
// A palette sums to 1.
using Palette = std::array<double, 20>;

struct Cue {
    const Photo *photo = nullptr; // points into the job's photos
    QString folder; // `sceneFolder`
    std::optional<QString> look;
    std::optional<WeddingMoment> moment; // only for wedding jobs
    std::optional<Setting> setting;
    std::optional<Palette> palette; // absent when the photo has no usable colour blocks
};

// The folder whose photos form scenes together: the photo's folder, or for a dated photo in a camera
// folder ("Ceremony/Canon R5", "Ceremony/机位2") that folder's parent, so that the cameras of one place
// interleave by time. Undated photos keep their own folder.
QString sceneFolder(const Photo &photo);

// The palette of 192 block values (8 x 8 cells of red, green, blue from the top left), the centre of
// the lower three quarters weighed less. None unless there are exactly 192 values, all within 0 to
// 255 (a stored document may hold any integer; such blocks describe no colour).
std::optional<Palette> blockPalette(const QList<int> &blocks);

// The photo's palette: none for an unreadable or nearly blank photo, otherwise `blockPalette`.
std::optional<Palette> palette(const Photo &photo);

// Half the sum of the bin differences: 0 for equal palettes, 1 for palettes without a common bin.
double paletteDistance(const Palette &a, const Palette &b);

// Indoor or outdoor when at least three cues, and at least half of them, say so and none says the other.
std::optional<Setting> predominantSetting(std::span<const Cue> cues);

// Whether colour, light or setting change clearly enough at cue `boundary` to start a scene there. The
// current scene began at cue `start`; `gap` is the time between cues boundary - 1 and boundary when
// both are dated. Looks at most 7 cues on either side: before, from the scene's start; after, within
// the boundary cue's folder and the 55 s after it. Needs 4 cues on each side.
bool changesSetting(
    std::span<const Cue> cues, qsizetype boundary, qsizetype start, std::optional<double> gap);

} // namespace CaptureScenes
