#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// An animal or salient subject found by the vision inspection. The box is normalised like a Face box
// (origin bottom-left, fractions 0 to 1 of the image's width and height). Equality and hashing cover all
// eight fields.
struct AnimalSubject {
    QString kind; // "dog", "cat", "pet", "bird" or "wildlife"
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double confidence = 0; // 0 to 1
    std::optional<double> detail; // sharpness inside the box
    std::optional<bool> clippedEdge; // the box reaches within 0.012 of a frame edge

    bool operator==(const AnimalSubject &) const = default;
};

size_t qHash(const AnimalSubject &subject, size_t seed) noexcept;

nlohmann::json toJson(const AnimalSubject &subject);
AnimalSubject readAnimalSubject(const JsonIn &in);
