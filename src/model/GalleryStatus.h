#pragma once

#include "model/EnumText.h"

// The gallery's status filter. The first three cases are also the status of a photo; the
// others exist only as filters. Held at run time only, never stored.
enum class GalleryStatus {
    keep,
    exclude,
    review,
    starred,
    all,
    burst,
    similar,
};

template <> struct EnumTable<GalleryStatus> {
    static constexpr EnumEntry<GalleryStatus> entries[] = {
        { GalleryStatus::keep, "已保留" },
        { GalleryStatus::exclude, "已排除" },
        { GalleryStatus::review, "待复核" },
        { GalleryStatus::starred, "已评级" },
        { GalleryStatus::all, "已筛选" },
        { GalleryStatus::burst, "连拍" },
        { GalleryStatus::similar, "相似画面" },
    };
};
