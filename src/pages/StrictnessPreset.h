#pragma once

#include "model/EnumText.h"
#include "model/Rules.h"
#include "model/ShootingType.h"

#include <optional>

// The rules form's one-click strictness: where every technical fault sends a photo and how many frames of
// one angle stay, by shooting type. The text is the button's title.
enum class StrictnessPreset {
    loose,
    standard,
    strict,
};

template <> struct EnumTable<StrictnessPreset> {
    static constexpr EnumEntry<StrictnessPreset> entries[] = {
        { StrictnessPreset::loose, "宽松（多留备选）" },
        { StrictnessPreset::standard, "标准（推荐）" },
        { StrictnessPreset::strict, "严选（宁缺毋滥）" },
    };
};

// One preset's settings for one shooting type.
struct StrictnessRow {
    StrictnessPreset preset;
    ShootingType type;
    QualityRules technical;
    std::optional<int> sameAngleLimit; // none: the preset leaves the limit as it is
};

// The fixed table: one row for every preset and shooting type, presets in order, types in order.
const QList<StrictnessRow> &strictnessRows();
// The row of a preset for a type.
const StrictnessRow &strictnessRow(StrictnessPreset preset, ShootingType type);

// The rules after pressing a preset: the row's technical rules replace the whole `technicalRules`, and
// its same-angle limit is written where the row has one. Nothing else changes (the burst limit included).
Rules applyPreset(Rules rules, StrictnessPreset preset, ShootingType type);

// The preset whose row for the type matches the stored technical rules on the modes that tell the presets
// apart: focus, exposure and misfire where people's eyes are not checked, eyes, focus and exposure
// elsewhere. The same-angle limit plays no part. Unset technical rules match none, so a freshly pressed
// preset is always the one that matches.
std::optional<StrictnessPreset> currentPreset(const Rules &rules, ShootingType type);
