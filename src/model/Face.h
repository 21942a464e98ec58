#pragma once

#include "model/EnumText.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// One detected face of a photo.
//
// The box is normalised to the image's unit square with the origin at the bottom-left corner:
// `x` and `y` are the left and bottom edges, `w` and `h` the width and height, fractions 0 to 1 of the
// image's width and height. A pixel crop uses 1 - y - h as its top edge. Angles are radians.
//
// Two faces are equal when all thirteen fields are equal (an absent optional only equals an absent
// one); a stored priority-face reference finds its face again by this equality.
struct Face {
    // The eye verdict of a face. Not stored as an enumeration: the group-eye check writes the text of
    // `open` or `closed` into the plain text field `refinedEye`; `unclear` is only ever computed.
    enum class EyeState {
        open,
        closed,
        unclear,
    };

    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool eyeHint = false; // closed-eyes hint of the scan
    std::optional<QString> refinedEye; // an EyeState text from the group-eye check, kept verbatim
    std::optional<double> eyeOpenness; // mean opening measure of both eyes
    std::optional<double> yaw; // head turn, radians
    std::optional<quint64> appearance; // 64-bit appearance hash of the face patch
    std::optional<double> detail; // sharpness of the central face area
    std::optional<bool> eyeObstruction; // a strong reflection covers the eye region
    std::optional<double> pitch; // head tilt, radians
    std::optional<double> mouthOpening; // opening measure of the inner lips

    bool operator==(const Face &) const = default;
};

template <> struct EnumTable<Face::EyeState> {
    static constexpr EnumEntry<Face::EyeState> entries[] = {
        { Face::EyeState::open, "可见睁眼" },
        { Face::EyeState::closed, "疑似闭眼" },
        { Face::EyeState::unclear, "看不清" },
    };
};

// The centre of a face's box, across (0 left) and up (0 bottom) the image.
inline double centreX(const Face &face)
{
    return face.x + 0.5 * face.w;
}

inline double centreY(const Face &face)
{
    return face.y + 0.5 * face.h;
}

nlohmann::json toJson(const Face &face);
Face readFace(const JsonIn &in);
