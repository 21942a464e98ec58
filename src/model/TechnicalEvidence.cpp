/*
 * Converts the measured facts of a frame to JSON and back, with the nested band going through its
 * own pair of functions. Writer and reader must agree on every key name.
 */
#include "model/TechnicalEvidence.h"

#include "model/Json.h"

nlohmann::json toJson(const ExposureBand &band)
{
    return {
        { "axis", toJson(band.axis) },
        { "cut", band.cut },
        { "nearStart", band.nearStart },
        { "coverage", band.coverage },
        { "dark", band.dark },
        { "contrast", band.contrast },
    };
}

ExposureBand readExposureBand(const JsonIn &in)
{
    return ExposureBand {
        .axis = in.get<ExposureBand::Axis>("axis"),
        .cut = in.get<int>("cut"),
        .nearStart = in.get<bool>("nearStart"),
        .coverage = in.get<double>("coverage"),
        .dark = in.get<double>("dark"),
        .contrast = in.get<double>("contrast"),
    };
}

nlohmann::json toJson(const TechnicalEvidence &evidence)
{
    nlohmann::json out = { { "smear", evidence.smear } };
    // An absent value writes no key, which keeps "not known" distinct from a stored false for
    // flashFired.
    putOptional(out, "band", evidence.band);
    putOptional(out, "flashFired", evidence.flashFired);
    return out;
}

TechnicalEvidence readTechnicalEvidence(const JsonIn &in)
{
    // Designated initialisers must follow the order in which the struct declares its fields; the
    // order of keys in the JSON does not matter.
    return TechnicalEvidence {
        .band = in.optional("band", readExposureBand),
        .smear = in.get<bool>("smear"),
        .flashFired = in.getOptional<bool>("flashFired"),
    };
}
