#pragma once

#include "model/EnumText.h"

#include <QString>

// The five output formats of the Publish Studio, always listed in this order: pickers, the order of a
// run's work and the order of its results follow it. The stored text (JSON) of a target is its raw value.
enum class PublishTarget {
    xhs34,
    xhs11,
    moments45,
    moments11,
    douyin916,
};

template <> struct EnumTable<PublishTarget> {
    static constexpr EnumEntry<PublishTarget> entries[] = {
        { PublishTarget::xhs34, "xhs34" },
        { PublishTarget::xhs11, "xhs11" },
        { PublishTarget::moments45, "moments45" },
        { PublishTarget::moments11, "moments11" },
        { PublishTarget::douyin916, "douyin916" },
    };
};

// The pixel size of one output.
struct PublishSpec {
    int width = 0;
    int height = 0;

    // The aspect ratio reduced by the greatest common divisor: "3:4", "1:1", "9:16".
    QString ratio() const;

    bool operator==(const PublishSpec &) const = default;
};

// Table lookups; pure, any thread.
namespace PublishTargets {

// Platform and format with " · " between them: "小红书 · 竖版".
QString title(PublishTarget target);
// Output size in pixels.
PublishSpec spec(PublishTarget target);
// The target's subfolder of the output tree: "xhs-34".
QString folder(PublishTarget target);
// What "{platform}" becomes in a file name: platform and format run together, "小红书竖版".
QString nameLabel(PublishTarget target);

} // namespace PublishTargets
