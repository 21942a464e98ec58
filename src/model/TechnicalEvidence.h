#pragma once

#include "model/EnumText.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// A dark band across the frame with a sharp brightness step at its edge (a flash out of sync with the
// shutter). Positions refer to the 128 x 128 luminance rendering of the frame; luminance is 0 to 255.
// The record holds whatever the band detector produced.
struct ExposureBand {
    // The direction of the step: `rows` when brightness changes from one row to the next (a horizontal
    // edge), `columns` for a vertical edge.
    enum class Axis {
        rows,
        columns,
    };

    Axis axis = Axis::rows;
    int cut = 0; // first row or column after the step
    bool nearStart = false; // the dark side lies before the step (top for rows, left for columns)
    double coverage = 0; // share of sampled positions along the edge where the step is strong
    double dark = 0; // mean luminance of the dark side
    double contrast = 0; // size of the step in luminance levels

    bool operator==(const ExposureBand &) const = default;
};

template <> struct EnumTable<ExposureBand::Axis> {
    static constexpr EnumEntry<ExposureBand::Axis> entries[] = {
        { ExposureBand::Axis::rows, "rows" },
        { ExposureBand::Axis::columns, "columns" },
    };
};

// Measured technical facts of a frame.
struct TechnicalEvidence {
    std::optional<ExposureBand> band; // the dark band chosen by the band detector
    bool smear = false; // motion smear found in the frame
    std::optional<bool> flashFired; // bit 0 of the Exif flash value; absent without a numeric value

    bool operator==(const TechnicalEvidence &) const = default;
};

nlohmann::json toJson(const ExposureBand &band);
ExposureBand readExposureBand(const JsonIn &in);

nlohmann::json toJson(const TechnicalEvidence &evidence);
TechnicalEvidence readTechnicalEvidence(const JsonIn &in);
