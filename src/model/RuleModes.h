#pragma once

#include "model/EnumText.h"

// How the rules bound the number of delivered photos. The texts keep the letters N and M: they
// name the mode, they are not formatted counts. The display name is what the rules form shows.
enum class QuantityMode {
    unlimited,
    target,
    range,
    cap,
};

template <> struct EnumTable<QuantityMode> {
    static constexpr bool hasDisplayNames = true;
    static constexpr EnumEntry<QuantityMode> entries[] = {
        { QuantityMode::unlimited, "不限" },
        { QuantityMode::target, "约 N 张", "目标 N 张" },
        { QuantityMode::range, "N–M 张" },
        { QuantityMode::cap, "最多 N 张" },
    };
};

// Treatment of a creative kind of photo (blur, black and white, double exposure, high key).
enum class CreativeMode {
    standard,
    prefer,
    review,
};

template <> struct EnumTable<CreativeMode> {
    static constexpr EnumEntry<CreativeMode> entries[] = {
        { CreativeMode::standard, "按婚礼默认" },
        { CreativeMode::prefer, "优先保留" },
        { CreativeMode::review, "标记复核" },
    };
};

// How many photos of a kind to keep (still-life details, empty scenes, per-topic preferences).
enum class DetailMode {
    normal,
    more,
    fewer,
};

template <> struct EnumTable<DetailMode> {
    static constexpr EnumEntry<DetailMode> entries[] = {
        { DetailMode::normal, "正常保留" },
        { DetailMode::more, "多留" },
        { DetailMode::fewer, "少留" },
    };
};

// Where a technical problem of one kind sends a photo.
enum class QualityMode {
    automatic,
    keep,
    review,
    exclude,
    ignore,
};

template <> struct EnumTable<QualityMode> {
    static constexpr EnumEntry<QualityMode> entries[] = {
        { QualityMode::automatic, "自动判断" },
        { QualityMode::keep, "移入已保留" },
        { QualityMode::review, "送待复核" },
        { QualityMode::exclude, "直接排除" },
        { QualityMode::ignore, "仅作参考" },
    };
};
