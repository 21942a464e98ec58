/*
 * Converts the selection rules to and from JSON, with the technical rules as an object of their
 * own. Each writer and its reader must use the same key texts, because nothing but the text links
 * them. The eight fields that always have a value are written and read directly, while the others
 * go through the optional helpers. Neither direction calls `Rules::valid`, so a caller that needs
 * limits in range has to ask for that itself.
 */
#include "model/Json.h"
#include "model/Rules.h"

nlohmann::json toJson(const QualityRules &rules)
{
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // string; otherwise it becomes an array, so keep every entry in the form key, value.
    return {
        { "eyes", toJson(rules.eyes) },
        { "focus", toJson(rules.focus) },
        { "exposure", toJson(rules.exposure) },
        { "misfire", toJson(rules.misfire) },
    };
}

QualityRules readQualityRules(const JsonIn &in)
{
    // All four modes are named here, so the `automatic` defaults in the struct play no part in
    // reading.
    return QualityRules {
        .eyes = in.get<QualityMode>("eyes"),
        .focus = in.get<QualityMode>("focus"),
        .exposure = in.get<QualityMode>("exposure"),
        .misfire = in.get<QualityMode>("misfire"),
    };
}

nlohmann::json toJson(const Rules &rules)
{
    // Enums go through `toJson` because nlohmann by default would turn a bare enum into its
    // underlying integer.
    nlohmann::json out = {
        { "quantity", toJson(rules.quantity) },
        { "count", rules.count },
        { "upper", rules.upper },
        { "blur", toJson(rules.blur) },
        { "bw", toJson(rules.bw) },
        { "bothVersions", rules.bothVersions },
        { "details", toJson(rules.details) },
        { "note", toJson(rules.note) },
    };
    // The optionals are handed over as they are, without a fallback: writing `maxPerAngle()`
    // instead of `sameAngleLimit`, for example, would turn an absent limit into a set 1, and the
    // two rules would no longer compare equal.
    putOptional(out, "usesNote", rules.usesNote);
    putOptional(out, "burstLimit", rules.burstLimit);
    putOptional(out, "fillWithSimilar", rules.fillWithSimilar);
    putOptional(out, "normalizeSceneScores", rules.normalizeSceneScores);
    putOptional(out, "useExplicitSwaps", rules.useExplicitSwaps);
    putOptional(out, "concurrentReads", rules.concurrentReads);
    putOptional(out, "inspectGroupFaces", rules.inspectGroupFaces);
    putOptional(out, "sameAngleLimit", rules.sameAngleLimit);
    putOptional(out, "formalGroupLimit", rules.formalGroupLimit);
    putOptional(out, "weddingMinimum", rules.weddingMinimum);
    putOptional(out, "momentMinimums", rules.momentMinimums);
    putOptional(out, "topicMinimums", rules.topicMinimums);
    putOptional(out, "sectionMinimums", rules.sectionMinimums);
    putOptional(out, "technicalRules", rules.technicalRules);
    putOptional(out, "emptyScenes", rules.emptyScenes);
    putOptional(out, "subjectPreferences", rules.subjectPreferences);
    putOptional(out, "doubleExposure", rules.doubleExposure);
    putOptional(out, "highKey", rules.highKey);
    return out;
}

Rules readRules(const JsonIn &in)
{
    // Designated initializers must follow the order in which `Rules` declares its fields. A field
    // left out here still compiles and takes its default, so a new field needs a line both here
    // and in the writer, or its stored value is lost on reading.
    return Rules {
        .quantity = in.get<QuantityMode>("quantity"),
        .count = in.get<int>("count"),
        .upper = in.get<int>("upper"),
        .blur = in.get<CreativeMode>("blur"),
        .bw = in.get<CreativeMode>("bw"),
        .bothVersions = in.get<bool>("bothVersions"),
        .details = in.get<DetailMode>("details"),
        .note = in.get<QString>("note"),
        .usesNote = in.getOptional<bool>("usesNote"),
        .burstLimit = in.getOptional<int>("burstLimit"),
        .fillWithSimilar = in.getOptional<bool>("fillWithSimilar"),
        .normalizeSceneScores = in.getOptional<bool>("normalizeSceneScores"),
        .useExplicitSwaps = in.getOptional<bool>("useExplicitSwaps"),
        .concurrentReads = in.getOptional<int>("concurrentReads"),
        .inspectGroupFaces = in.getOptional<bool>("inspectGroupFaces"),
        .sameAngleLimit = in.getOptional<int>("sameAngleLimit"),
        .formalGroupLimit = in.getOptional<int>("formalGroupLimit"),
        .weddingMinimum = in.getOptional<int>("weddingMinimum"),
        .momentMinimums = in.getOptional<std::map<WeddingMoment, int>>("momentMinimums"),
        .topicMinimums = in.getOptional<std::map<Topic, int>>("topicMinimums"),
        .sectionMinimums = in.getOptional<std::map<WeddingSection, int>>("sectionMinimums"),
        .technicalRules = in.optional("technicalRules", readQualityRules),
        .emptyScenes = in.getOptional<DetailMode>("emptyScenes"),
        .subjectPreferences = in.getOptional<std::map<Topic, DetailMode>>("subjectPreferences"),
        .doubleExposure = in.getOptional<CreativeMode>("doubleExposure"),
        .highKey = in.getOptional<CreativeMode>("highKey"),
    };
}
