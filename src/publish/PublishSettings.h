#pragma once

#include "model/EnumText.h"
#include "publish/PublishTarget.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <set>

class JsonIn;

// The photographer's publish choices and the small values around them: plain values, compared field by
// field. Pure; any thread.

// How a picture is laid onto the target canvas.
enum class PublishFit {
    fill, // covers the canvas, cropped toward the faces
    fit, // the whole picture, centred on white
    blur, // the whole picture, centred over a blurred copy of itself
};

template <> struct EnumTable<PublishFit> {
    static constexpr EnumEntry<PublishFit> entries[] = {
        { PublishFit::fill, "fill" },
        { PublishFit::fit, "fit" },
        { PublishFit::blur, "blur" },
    };
};

// Where the watermark sits: the 3 × 3 grid read row by row from the top left.
enum class PublishAnchor {
    topLeft,
    topCenter,
    topRight,
    middleLeft,
    center,
    middleRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
};

template <> struct EnumTable<PublishAnchor> {
    static constexpr EnumEntry<PublishAnchor> entries[] = {
        { PublishAnchor::topLeft, "topLeft" },
        { PublishAnchor::topCenter, "topCenter" },
        { PublishAnchor::topRight, "topRight" },
        { PublishAnchor::middleLeft, "middleLeft" },
        { PublishAnchor::center, "center" },
        { PublishAnchor::middleRight, "middleRight" },
        { PublishAnchor::bottomLeft, "bottomLeft" },
        { PublishAnchor::bottomCenter, "bottomCenter" },
        { PublishAnchor::bottomRight, "bottomRight" },
    };
};

// The watermark of every output of a run. Sizes are fractions of the output's width.
struct WatermarkConfig {
    enum class Kind {
        none,
        text,
        image, // a logo picture file
    };

    Kind kind = Kind::none;
    QString text = QStringLiteral("bexa photography");
    std::optional<QString> imagePath; // the logo's file
    double scale = 0.18; // drawn width of a logo, largest width of a text
    double opacity = 0.85; // alpha of the logo and the text, factor of the text shadow's alpha
    PublishAnchor anchor = PublishAnchor::bottomRight;
    double margin = 0.035; // from the canvas edges, horizontally and vertically alike

    bool operator==(const WatermarkConfig &) const = default;
};

template <> struct EnumTable<WatermarkConfig::Kind> {
    static constexpr EnumEntry<WatermarkConfig::Kind> entries[] = {
        { WatermarkConfig::Kind::none, "none" },
        { WatermarkConfig::Kind::text, "text" },
        { WatermarkConfig::Kind::image, "image" },
    };
};

struct PublishSettings {
    std::set<PublishTarget> targets { PublishTarget::xhs34, PublishTarget::moments45 };
    double quality = 0.9; // JPEG quality; the writer clamps it to 0.4 … 1.0
    PublishFit fit = PublishFit::fill;
    // Stored and shown; outputs never carry the source's metadata whatever it says.
    bool stripLocation = true;
    QString naming = QStringLiteral("{project}-{platform}-{index}");
    WatermarkConfig watermark;

    bool operator==(const PublishSettings &) const = default;
};

// One face (or, in a photo without faces, one animal subject) of a source picture, normalised to the
// picture with the origin at its lower-left corner and y growing upward: y + h is the face's top edge.
struct PublishFaceBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const PublishFaceBox &) const = default;
};

// The stored JSON object of the settings. Reading is all or nothing: every key but "imagePath" is
// required, unknown keys are ignored, numbers are taken unchanged; a missing key, a wrong JSON type or
// a text that is no raw value of its enumeration throws JsonError.
nlohmann::json toJson(const PublishSettings &settings);
PublishSettings readPublishSettings(const JsonIn &in);

// The same on the stored text: the settings, or none when it isn't a whole valid object.
QByteArray publishSettingsJson(const PublishSettings &settings);
std::optional<PublishSettings> publishSettingsFromJson(const QByteArray &bytes);
