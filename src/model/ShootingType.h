#pragma once

#include "model/EnumText.h"

// The kind of shoot of a project. A job without a shooting type counts as a wedding.
// The display name is what the pages show; a written summary names the type by its stored text.
enum class ShootingType {
    wedding,
    weddingPortrait,
    portrait,
    family,
    child,
    event,
    commerce,
    animal,
    plant,
    landscape,
    general,
};

template <> struct EnumTable<ShootingType> {
    static constexpr bool hasDisplayNames = true;
    static constexpr EnumEntry<ShootingType> entries[] = {
        { ShootingType::wedding, "婚礼跟拍" },
        { ShootingType::weddingPortrait, "婚纱照" },
        { ShootingType::portrait, "个人／情侣写真", "肖像摄影" },
        { ShootingType::family, "家庭亲子" },
        { ShootingType::child, "儿童写真", "儿童摄影" },
        { ShootingType::event, "活动纪实" },
        { ShootingType::commerce, "淘宝／电商静物", "电商摄影" },
        { ShootingType::animal, "动物", "打鸟 / 宠物动物" },
        { ShootingType::plant, "植物" },
        { ShootingType::landscape, "风光／建筑", "风光 / 建筑" },
        { ShootingType::general, "通用" },
    };
};
