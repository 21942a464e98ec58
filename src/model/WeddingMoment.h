#pragma once

#include "model/EnumText.h"

// A moment of the wedding day. Each moment's stored text is also the stored text of one Topic
// (`pickup` shares its text with the topic `action`).
enum class WeddingMoment {
    preparation,
    pickup,
    tea,
    entrance,
    vows,
    rings,
    ceremony,
    banquet,
    toast,
    firstDance,
    performance,
    fireworks,
    sendOff,
};

template <> struct EnumTable<WeddingMoment> {
    static constexpr EnumEntry<WeddingMoment> entries[] = {
        { WeddingMoment::preparation, "准备与妆造" },
        { WeddingMoment::pickup, "接亲与互动" },
        { WeddingMoment::tea, "敬茶" },
        { WeddingMoment::entrance, "入场" },
        { WeddingMoment::vows, "誓词" },
        { WeddingMoment::rings, "交换戒指" },
        { WeddingMoment::ceremony, "仪式" },
        { WeddingMoment::banquet, "晚宴" },
        { WeddingMoment::toast, "敬酒" },
        { WeddingMoment::firstDance, "首舞" },
        { WeddingMoment::performance, "表演" },
        { WeddingMoment::fireworks, "烟花" },
        { WeddingMoment::sendOff, "送别" },
    };
};
