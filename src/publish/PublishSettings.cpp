/*
 * Turns the publish settings into one JSON object and back. The writers and the readers name the
 * same keys, so a key added to one side needs its twin on the other. A reader that meets bad data
 * throws JsonError up through the callers, and publishSettingsFromJson alone turns that into an
 * empty result.
 */
#include "publish/PublishSettings.h"

#include "model/Json.h"

namespace {

nlohmann::json toJson(const WatermarkConfig &watermark)
{
    nlohmann::json object = nlohmann::json::object();
    object["kind"] = toJson(watermark.kind);
    object["text"] = toJson(watermark.text);
    putOptional(object, "imagePath", watermark.imagePath);
    object["scale"] = watermark.scale;
    object["opacity"] = watermark.opacity;
    object["anchor"] = toJson(watermark.anchor);
    object["margin"] = watermark.margin;
    return object;
}

WatermarkConfig readWatermark(const JsonIn &in)
{
    WatermarkConfig watermark;
    watermark.kind = in.get<WatermarkConfig::Kind>("kind");
    watermark.text = in.get<QString>("text");
    watermark.imagePath = in.getOptional<QString>("imagePath");
    watermark.scale = in.get<double>("scale");
    watermark.opacity = in.get<double>("opacity");
    watermark.anchor = in.get<PublishAnchor>("anchor");
    watermark.margin = in.get<double>("margin");
    return watermark;
}

} // namespace

nlohmann::json toJson(const PublishSettings &settings)
{
    nlohmann::json object = nlohmann::json::object();
    object["targets"] = toJson(settings.targets);
    object["quality"] = settings.quality;
    object["fit"] = toJson(settings.fit);
    object["stripLocation"] = settings.stripLocation;
    object["naming"] = toJson(settings.naming);
    object["watermark"] = toJson(settings.watermark);
    return object;
}

PublishSettings readPublishSettings(const JsonIn &in)
{
    PublishSettings settings;
    const QList<PublishTarget> targets = in.get<QList<PublishTarget>>("targets");
    // The set drops a target that the text lists twice and forgets the order of the list, so
    // settings read back compare equal whatever order was stored.
    settings.targets = std::set<PublishTarget>(targets.cbegin(), targets.cend());
    settings.quality = in.get<double>("quality");
    settings.fit = in.get<PublishFit>("fit");
    settings.stripLocation = in.get<bool>("stripLocation");
    settings.naming = in.get<QString>("naming");
    settings.watermark = readWatermark(in.at("watermark"));
    return settings;
}

// Nothing is caught here: what writeJson throws for a value it can't encode reaches the caller, as
// PublishStudioModel::persist expects.
QByteArray publishSettingsJson(const PublishSettings &settings)
{
    return writeJson(toJson(settings));
}

std::optional<PublishSettings> publishSettingsFromJson(const QByteArray &bytes)
{
    try {
        const nlohmann::json document = parseJson(bytes);
        return readPublishSettings(JsonIn(document));
    } catch (const JsonError &) {
        // Fields read before the error are lost with the local settings object, so a caller never
        // gets a half-filled one. Other exceptions pass through.
        return std::nullopt;
    }
}
