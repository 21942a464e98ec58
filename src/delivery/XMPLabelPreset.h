#pragma once

#include "model/EnumText.h"
#include "model/FinderColor.h"

#include <QString>

#include <optional>

// The vocabulary in which a photo's colour travels to Adobe applications as `xmp:Label`: the default
// label names of Adobe Bridge in its Chinese or English set-up, or the plain colour names of Lightroom
// Classic. The stored text is also the name pickers show, full-width brackets included; no other text
// is a preset.
enum class XMPLabelPreset {
    bridgeCN,
    bridgeEN,
    lightroom,
};

template <> struct EnumTable<XMPLabelPreset> {
    static constexpr EnumEntry<XMPLabelPreset> entries[] = {
        { XMPLabelPreset::bridgeCN, "Adobe Bridge（中文默认）" },
        { XMPLabelPreset::bridgeEN, "Adobe Bridge（英文默认）" },
        { XMPLabelPreset::lightroom, "Lightroom Classic（色名）" },
    };
};

namespace XMPLabelPresets {

// The `xmp:Label` text of a colour under the preset; none where the vocabulary has no label for it
// (gray under both Bridge presets). Orange and yellow share Bridge's second label. Pure; any thread.
std::optional<QString> label(XMPLabelPreset preset, FinderColor color);

} // namespace XMPLabelPresets
